/*
 * Asks the desktop's chooser for a file or folder; both entry points share one helper and differ
 * only in the kind asked for.
 */
#include "Classes/FolderChooser.h"

#include "engine/director/Director.h"
#include "engine/window/GLView.h"
#include "os/FileChooser.h"

namespace {

bool choose(os::ChooserKind kind, std::string& path)
{
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    // Without a GL view the window handle passed is 0.
    std::string chosen = os::chooseWithDesktop(kind, "请选择文件", view != nullptr ? view->getNativeWindow() : 0);
    if (chosen.empty())
        return false;
    path = std::move(chosen);
    return true;
}

}  // namespace

bool chooseFile(std::string& path)
{
    return choose(os::ChooserKind::File, path);
}

bool chooseFolder(std::string& path)
{
    return choose(os::ChooserKind::Folder, path);
}
