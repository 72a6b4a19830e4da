#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// The floater's settings, kept in memory only: skin, colour inversion and
// language come from the main program's "favorite.json" each time it is
// loaded, and the news popups start on at every start. Also the floater's
// autostart entry and the start of other programs. One instance per
// process, user-interface thread only.
class QuorvanData {
public:
    static QuorvanData* getInstance();

    virtual ~QuorvanData() = default;

    virtual int getSkin() const { return m_skin; }
    virtual void setSkin(int skin) { m_skin = skin; }
    virtual bool getInverseColor() const { return m_inverseColor; }
    virtual void setInverseColor(bool inverse) { m_inverseColor = inverse; }
    virtual int getLanguage() const { return m_language; }
    virtual void setLanguage(int language) { m_language = language; }
    virtual bool isNewsPopupEnabled() const { return m_newsPopup; }
    virtual void setNewsPopupEnabled(bool enabled) { m_newsPopup = enabled; }

    // Writes the autostart entry for the running program, replacing the
    // one there; false, with nothing written, when it cannot.
    bool setAutoStart();
    // Removes the autostart entry; true also when there was none.
    bool removeAutoStart();
    // Whether the autostart entry starts exactly the running program.
    bool isAutoStart();

    // Starts the program named by the first argument with the arguments,
    // never through a shell; first collects the programs started earlier
    // that have ended. The process id, or -1 when it could not start (which
    // the floater ignores).
    pid_t startProgram(const std::vector<std::string>& arguments);
    // Collects the programs started earlier that have ended.
    void collectEndedPrograms();

protected:
    QuorvanData() = default;

private:
    int m_skin = 0;
    bool m_inverseColor = false;
    int m_language = 1;
    bool m_newsPopup = true;
    std::vector<pid_t> m_started;
};
