/*
 * Sets up the database, window and helpers shared by the redating tests. Redating closes February
 * and then stores five cash documents along with their log rows; RedatingWindow adds an open
 * window on top of that. The helpers read results from two sides: shownSelection and listed look
 * at the grid of the window, while moved, logged and dateOf query the database, so a test can tell
 * a date merely given from one saved. giveOnScreen builds steps that run later, against whatever
 * window the caller's variable holds by then.
 */
#pragma once
// 更改单据日期的测试：二月结过帐，五张出入金记录导入时记在日志里（日期不按编号的次序）；
// 看到的选中行与改了日期的单据。
#include "closing/frmggdjrq.h"
#include "closing_fixture.h"
#include "fixtures/realscreen.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/twips.h"
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <memory>

namespace closingtest {

struct Redating : Closing {
    void SetUp() override
    {
        Closing::SetUp();
        ASSERT_TRUE(close(2024, 2, false));
        // Indexed by document number minus one, so document 1 gets 2024-02-20 and document 4 gets
        // 2024-02-01. Sorted by time the documents come out as 4, 2, 5, 3, 1, which makes a sort
        // by time distinguishable from one by number.
        const char* days[] = {"2024-02-20", "2024-02-05", "2024-02-15", "2024-02-01", "2024-02-10"};
        for (int n = 1; n <= 5; ++n) {
            const QString at = QString::fromLatin1(days[n - 1]) + QStringLiteral(" 09:00:00");
            exec("INSERT INTO [出入金记录]([单据编号],[时间],[内容],[入金]) VALUES (?,?,'找零',10)", {n, at});
            exec("INSERT INTO [更改导入日期]([表名],[单据号],[时间]) VALUES ('出入金记录',?,?)", {n, at});
        }
    }
};

// 同上，窗口开着
struct RedatingWindow : Redating {
    std::unique_ptr<frmggdjrq> w;
    void SetUp() override
    {
        Redating::SetUp();
        reopen();
    }
    // 新开的窗口（给过的日期都不在）
    void reopen()
    {
        // The new window is constructed before the assignment destroys the old one, so for a
        // moment both exist.
        w = std::make_unique<frmggdjrq>();
        w->show();
    }
};

// 看到的选中行：画出来的表格里名称、单据编号、时间三格都近于选中的颜色而不近于底色（当前格上有焦点框的淡色），
// 只涂了一部分的行让测试失败；表格自己没有选择
inline std::vector<int> shownSelection(const frmggdjrq& w)
{
    QTableView* v = w.msf->view();
    const QImage image = v->viewport()->grab().toImage();
    const auto distance = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    const QColor selected = platform::vbColor(0xFFC0C0), base = v->palette().color(QPalette::Base);
    std::vector<int> out;
    // Grid row 0 is the header, so grid row r is row r - 1 of the view's model.
    for (int r = 1; r < w.msf->rows(); ++r) {
        int painted = 0;
        for (int c = 1; c <= 3; ++c) {
            const QRect cell = v->visualRect(v->model()->index(r - 1, c));
            // The sample lies six pixels inside the right edge at mid height. visualRect and the
            // grabbed image both use viewport coordinates, so no offset is needed.
            const QColor shown = image.pixelColor(cell.right() - 6, cell.center().y());
            painted += distance(shown, selected) < distance(shown, base);
        }
        EXPECT_TRUE(painted == 0 || painted == 3) << "row " << r;
        if (painted) out.push_back(r);
    }
    EXPECT_TRUE(v->selectionModel()->selectedIndexes().isEmpty());
    return out;
}

// “更 改”与“保存修改”做成了时说的
inline const QString kGivenText = QStringLiteral("确认操作成功！");
inline const QString kSavedText = QStringLiteral("保存操作成功！");

// 日期改成 2024-03-20 的出入金记录的编号，以逗号相连
inline QString moved()
{
    // The LIKE prefix also matches dates that carry a time of day, such as 2024-03-20 15:30:00.
    // With no match group_concat yields NULL, which reads as an empty string.
    return Closing::scalar("SELECT group_concat(n) FROM (SELECT [单据编号] n FROM [出入金记录] WHERE [时间] LIKE '2024-03-20%' "
                           "ORDER BY [单据编号])")
        .toString();
}

// 日志里的单据号，按行的次序以逗号相连
inline QString logged() { return Closing::scalar("SELECT group_concat([单据号]) FROM [更改导入日期] ORDER BY rowid").toString(); }

// 列着的各行：单据编号与时间
inline QStringList listed(const frmggdjrq& w)
{
    QStringList out;
    for (int r = 1; r < w.msf->rows(); ++r) out << w.msf->textMatrix(r, 2) + ' ' + w.msf->textMatrix(r, 3);
    return out;
}

// 真的屏幕上“更 改”第 row 行的两步（之后问“确认操作成功！”）：ready 时鼠标单击那一行；它选中后把 day 放进日期框，
// 鼠标单击“更 改”。w 是调用方放窗口的变量（之后换了窗口时用新的）
template <class Window>
std::vector<fixtures::Step> giveOnScreen(const Window& w, int row, const QString& day, const std::function<bool()>& ready)
{
    // The steps capture w by reference and run after this function has returned, so the caller's
    // variable must outlive them; row and day are copied.
    return {{"the window ready for a click on the row", ready,
             [&w, row] {
                 QTableView* v = w->msf->view();
                 fixtures::realClick(w->msf, v->viewport()->mapTo(w->msf, v->visualRect(v->model()->index(row - 1, 1)).center()));
             }},
            {"the row selected", [&w, row] { return w->msf->cellBackColor(row, 1).isValid(); },
             [&w, day] {
                 w->txtsj->setText(day);
                 fixtures::realClick(w->cmdok);
             }}};
}

// 出入金记录 djh 的时间
inline QString dateOf(int djh) { return Closing::scalar("SELECT [时间] FROM [出入金记录] WHERE [单据编号]=?", {djh}).toString(); }

} // namespace closingtest
