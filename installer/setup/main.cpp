/*
 * Runs the installer's application object once and returns its exit status.
 */
#include "installer/setup/CQuorvanSetupApp.h"

int main()
{
    CQuorvanSetupApp app(SetupFiles::forThisProgram());
    app.InitInstance();
    return app.exitStatus();
}
