#include "screen/accessiblenames.h"
#include "app/form1.h"

#include <vector>

namespace lesson {
namespace {

struct NameRow {
    widgets::WindowedControl *control;
    const char *name;
    const char *description = nullptr;
};

// In the Tab order of the layout. Names run in the words the screen shows beside or around
// the control: the frame before a run button's caption, the width heading before a pen's
// colour, the label beside an overlay switch.
std::vector<NameRow> names(Form1 &f)
{
    std::vector<NameRow> rows = {
        {&f.Text1, "時間（分）"},
        {&f.Command3, "初期画面", "マーカー、線、時間をはじめの状態に戻す"},
        {&f.Check1, "位置", "実行中、道の位置からグラフの点まで線を引く"},
        {&f.Check2, "2人の差", "実行中、2人の差をグラフに縦の線で示す"},
        {&f.Check3, "時間", "実行中、グラフにいまの時間の縦線を引く"},
        {&f.Check4, "時間の値", "実行中、グラフにいまの時間を数で示す"},
        {&f.Check5, "グラフ", "実行中、グラフの線を描く"},
        {&f.Check6, "2人の差の値", "実行中、グラフに2人の差を数で示す"},
        {&f.Command1, "自動 Ａさん"},
        {&f.Command2, "自動 Ａさん・Ｂさん"},
        {&f.Command4, "手動 Ａさん"},
        {&f.Command5, "手動 Ａさん・Ｂさん"},
        {&f.Command6, "次", "手動の実行を次の分まで進める（PageDown、→、スペースでも）"},
        {&f.gamen, "グラフ（描画面）", "左ボタンで描く。右ボタンで描いた線を消して初期画面に戻す"},
    };
    // The pens, by the width heading above the block and the colour on the button.
    struct Pen {
        std::int16_t index;
        const char *name;
    };
    for (const Pen &pen : {Pen{4, "太字 赤"}, Pen{5, "太字 黄"}, Pen{6, "太字 青"}, Pen{10, "太字 緑"},
                           Pen{11, "太字 紫"}, Pen{7, "太字 消しゴム"}, Pen{0, "細字 赤"}, Pen{1, "細字 黄"},
                           Pen{2, "細字 青"}, Pen{8, "細字 緑"}, Pen{9, "細字 紫"}, Pen{3, "細字 消しゴム"}})
        rows.push_back({&f.Option1[pen.index], pen.name});
    // The tags stand on the graph; their switches carry the bare words.
    rows.insert(rows.end(), {
                                {&f.Text3, "グラフの2人の差の値"},
                                {&f.Text2, "グラフの時間の値"},
                                {&f.Check7[0], "グラフ表示 Ａさん", "Ａさんのグラフを全部描く"},
                                {&f.Check7[1], "グラフ表示 Ｂさん", "Ｂさんのグラフを全部描く"},
                                {&f.end, "終了"},
                                {&f.Combo1, "表示速度", "一歩ごとの待ち時間（ミリ秒）"},
                                {&f.Check7[2], "グラフ表示 Ｃさん", "Ｃさんのグラフを全部描く"},
                                {&f.Command8, "自動 Ｂさん"},
                                {&f.Command9, "自動 Ｂさん・Ｃさん"},
                                {&f.Command7, "CLS", "描いた線をすべて消す"},
                                {&f.Command10, "手動 Ｂさん"},
                                {&f.Command11, "手動 Ｂさん・Ｃさん"},
                            });
    return rows;
}

} // namespace

void ApplyAccessibleNames(Form1 &f)
{
    for (const NameRow &row : names(f)) {
        row.control->setAccessibleName(row.name);
        if (row.description)
            row.control->setAccessibleDescription(row.description);
    }
    // The field inside the speed box, where the value is typed.
    f.Combo1.setFieldAccessibleName("表示速度の値");
}

} // namespace lesson
