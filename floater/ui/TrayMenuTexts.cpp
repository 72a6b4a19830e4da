/*
 * Picks fixed item texts by state and language; the texts name what a click will do, so an item
 * that is on offers to turn itself off.
 */
#include "floater/ui/TrayMenuTexts.h"

std::wstring TrayMenuTexts::autostart(bool on, bool switched, bool chinese)
{
    // English has one pair of texts, whatever switched says.
    if (!chinese)
        return on ? L"Disable autostart" : L"Enable autostart";
    if (switched)
        return on ? L"关闭开机自启动" : L"开机自启动";
    return on ? L"关闭开机自动启动 " : L"开机自启动 ";
}

std::wstring TrayMenuTexts::newsPopup(bool on, bool chinese)
{
    if (!chinese)
        return on ? L"Hide news pop-ups" : L"Show news pop-ups";
    return on ? L"关闭快讯弹窗" : L"显示快讯弹窗";
}

std::wstring TrayMenuTexts::openMain(bool chinese)
{
    return chinese ? L"打开Quorvan" : L"Open Quorvan";
}

std::wstring TrayMenuTexts::exit(bool chinese)
{
    return chinese ? L"退出" : L"Exit";
}
