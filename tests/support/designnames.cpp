#include "tests/support/designnames.h"

#include <map>
#include <stdexcept>
#include <string>

namespace lessontest {

namespace {

std::map<std::string, widgets::CommandButton *, std::less<>> buttons(lesson::Form1 &f)
{
    return {
        {"Command1", &f.Command1},   {"Command2", &f.Command2},   {"Command3", &f.Command3},
        {"Command4", &f.Command4},   {"Command5", &f.Command5},   {"Command6", &f.Command6},
        {"Command7", &f.Command7},   {"Command8", &f.Command8},   {"Command9", &f.Command9},
        {"Command10", &f.Command10}, {"Command11", &f.Command11}, {"end", &f.end},
    };
}

} // namespace

widgets::CommandButton &commandButton(lesson::Form1 &f, std::string_view name)
{
    const auto all = buttons(f);
    const auto it = all.find(name);
    if (it == all.end())
        throw std::out_of_range("no command button " + std::string(name));
    return *it->second;
}

widgets::WindowedControl &windowedControl(lesson::Form1 &f, std::string_view name)
{
    std::map<std::string, widgets::WindowedControl *, std::less<>> all = {
        {"gamen", &f.gamen},   {"Frame1", &f.Frame1}, {"Frame2", &f.Frame2}, {"Text1", &f.Text1},
        {"Text2", &f.Text2},   {"Text3", &f.Text3},   {"Combo1", &f.Combo1}, {"Check1", &f.Check1},
        {"Check2", &f.Check2}, {"Check3", &f.Check3}, {"Check4", &f.Check4}, {"Check5", &f.Check5},
        {"Check6", &f.Check6},
    };
    for (const auto &[buttonName, button] : buttons(f))
        all.emplace(buttonName, button);
    for (std::int16_t i = 0; i < 3; ++i)
        all.emplace("Check7(" + std::to_string(i) + ")", &f.Check7[i]);
    for (std::int16_t i = 0; i < 12; ++i)
        all.emplace("Option1(" + std::to_string(i) + ")", &f.Option1[i]);
    const auto it = all.find(name);
    if (it == all.end())
        throw std::out_of_range("no windowed control " + std::string(name));
    return *it->second;
}

widgets::Label &label(lesson::Form1 &f, std::string_view name)
{
    std::map<std::string, widgets::Label *, std::less<>> all = {
        {"Label1", &f.Label1},   {"Label2", &f.Label2},   {"Label3", &f.Label3},   {"Label5", &f.Label5},
        {"Label6", &f.Label6},   {"Label7", &f.Label7},   {"Label8", &f.Label8},   {"Label9", &f.Label9},
        {"Label10", &f.Label10}, {"Label11", &f.Label11}, {"Label12", &f.Label12}, {"Label14", &f.Label14},
        {"Label15", &f.Label15}, {"Label17", &f.Label17}, {"Label18", &f.Label18}, {"Label19", &f.Label19},
        {"Label20", &f.Label20},
    };
    for (std::int16_t i = 0; i < 4; ++i)
        all.emplace("Label4(" + std::to_string(i) + ")", &f.Label4[i]);
    for (std::int16_t i = 0; i < 3; ++i)
        all.emplace("Label13(" + std::to_string(i) + ")", &f.Label13[i]);
    for (std::int16_t i = 0; i < 7; ++i)
        all.emplace("Label16(" + std::to_string(i) + ")", &f.Label16[i]);
    const auto it = all.find(name);
    if (it == all.end())
        throw std::out_of_range("no label " + std::string(name));
    return *it->second;
}

} // namespace lessontest
