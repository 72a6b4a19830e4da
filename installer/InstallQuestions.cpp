#include "installer/InstallQuestions.h"

#include "installer/InstallChecks.h"
#include "os/Folders.h"
#include "os/MessageBox.h"
#include "os/MessageChannel.h"

#include <cstdio>

namespace installer {

namespace {

const char kFloaterClass[] = "QuorvanFloater";
// The window message that asks the floater to close.
constexpr uint32_t kCloseRequest = 1027;

}  // namespace

MessageAnswer showMessage(const std::string& text, MessageButtons buttons)
{
    struct Choice {
        std::vector<std::string> labels;
        std::vector<MessageAnswer> answers;
        MessageAnswer unanswered;
    };
    static const Choice kChoices[] = {
        {{"确定"}, {MessageAnswer::Ok}, MessageAnswer::Ok},
        // Unanswered, an earlier installation is kept and nothing happens.
        {{"确定", "取消"}, {MessageAnswer::Ok, MessageAnswer::Cancel}, MessageAnswer::Cancel},
        {{"是", "否"}, {MessageAnswer::Yes, MessageAnswer::No}, MessageAnswer::Yes},
        {{"重试", "取消"}, {MessageAnswer::Retry, MessageAnswer::Cancel}, MessageAnswer::Cancel},
    };
    const Choice& choice = kChoices[static_cast<int>(buttons)];
    const int pressed = os::showChoiceBox(text, "提示", choice.labels);
    if (pressed >= 0)
        return choice.answers[size_t(pressed)];
    // Where no box can be shown the text still reaches whoever started the
    // program, so that a failure is never silent.
    fprintf(stderr, "%s\n", text.c_str());
    return choice.unanswered;
}

bool askWhileRunning(const ShowMessage& show, const std::string& program, const std::vector<std::string>& folders,
                     const std::string& procFolder)
{
    const std::string question = "检测到" + program + "正在运行，请先关闭后重试，或者点击\"取消\"退出!";
    // A table that cannot be read shows no running program: the search
    // failed, it found nothing.
    while (findRunningProcess(program, folders, procFolder) == kProcessFound)
        if (show(question, MessageButtons::RetryCancel) != MessageAnswer::Retry)
            return false;
    return true;
}

bool checkRunningPrograms(const ShowMessage& show, const std::vector<std::string>& folders,
                          const std::string& procFolder)
{
    if (!askWhileRunning(show, kProductName, folders, procFolder))
        return false;
    os::ChannelMessage close;
    close.kind = os::ChannelMessage::Kind::Window;
    close.id = kCloseRequest;
    os::MessageChannel::post(kFloaterClass, close);
    return true;
}

bool checkBeforeInstall(const std::string& chosenFolder, InstallJob* job, const ShowMessage& show,
                        const std::string& procFolder)
{
    std::string problem = installFolderProblem(chosenFolder);
    if (problem.empty() && !os::makeFolders(chosenFolder))
        problem = "所选目录无法安装，请选择其他目录";
    if (!problem.empty()) {
        show(problem, MessageButtons::Ok);
        return false;
    }
    job->removeOld = false;
    job->oldFolder.clear();
    InstallRecord record;
    record.read(job->recordPath);
    const std::string recorded = record.installFolder();
    if (!recorded.empty()) {
        // The same version again is a repair, not a replacement.
        const std::string question = record.value("DisplayVersion") == kProductVersion
                                         ? std::string("已经安装了") + kProductName + " " + kProductVersion +
                                               "，是否重新安装以修复当前安装？"
                                         : "已经安装了其他版本，必须先卸载才能继续安装当前版本？";
        if (show(question, MessageButtons::OkCancel) != MessageAnswer::Ok)
            return false;
        job->removeOld = true;
        job->oldFolder = recorded;
    }
    job->folder = chosenFolder;
    std::vector<std::string> folders{chosenFolder};
    if (job->removeOld)
        folders.push_back(job->oldFolder);
    return checkRunningPrograms(show, folders, procFolder);
}

}  // namespace installer
