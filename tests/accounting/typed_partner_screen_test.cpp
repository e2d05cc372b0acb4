// 真的屏幕上（xcb、Xvfb 与窗口管理器 openbox，xdotool 的真的鼠标与键盘）：收款单、付款单、其它收入、费用支出里
// 用户在单位名称框里打“Jia”（汉字由输入法整段交来，不是按键；这里用按得出的名称）、Tab 离开，编号框显示 K1，
// 单击“确 认”；或者在编号框里打 K2、Tab（名称框显示 Yi），在名称框里打 Jia 盖掉它，不离开名称框按 Alt+Y：
// 先像离开名称框那样查对，编号框显示 K1（问话时已是），再确认。
// 别的电脑把 K1 改名为 Wu、把 Jia 给了 K2（收款单、付款单在
// “你确认要增加单据吗？”开着时，其它收入、费用支出不问，在按“确 认”之前），用户按“是”：提示已在别处改动，
// 什么也不记（单位的款、现金、单据都不变），两个框显示现在叫 Jia 的 K2。没人改名时记在显示的 K1 名下。
// 费用支出里选其它往来单位，名称框里打资料里没有的“xc”：Tab 离开、单击“确 认”都只说一次资料里没有它，光标回到
// 名称框；之后单击“客户”不查对，类型换过来，两个框清空。
#include "accounting/frmkjkmlb.h"
#include "accounting/frmqtsz.h"
#include "accounting/frmskfkd.h"
#include "accounting_fixture.h"
#include "fixtures/lockholder.h"
#include "fixtures/realscreen.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/keys.h"
#include "platform/window/tree.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

using fixtures::boxAsking;

const QString kAsk = QStringLiteral("你确认要增加单据吗？");
const QString kChanged = QStringLiteral("输入的客户已在别处改动，没有保存，请重新核对。");

// One row per window. Each document is entered with the amount 5, so the expected cash is 100 + 5
// * sign, 105 or 95. The asks flag also decides which class family openDoc builds and at which
// step the rename happens.
struct ScreenDoc {
    const char* window;
    const char* table;
    int sign;           // 现金的增减
    const char* k1After;     // 记下后 K1 的未分配款/总收款（其它收入、费用支出不动它）
    bool asks;          // 先问“你确认要增加单据吗？”（问话框开着时改名）
};

struct TypedPartnerScreen : accounting_test::TypedChart {
    // Puts the customer totals and the cash balance into one string, so a single comparison shows
    // whether anything moved. With the starting values set below it reads K1:10/100,K2:0/0 100.
    static QString partnersAndCash()
    {
        return scalar("SELECT group_concat(printf('%s:%g/%g',[客户编号],[未分配款],[总收款])) FROM [客户信息]").toString() + ' ' +
               scalar("SELECT printf('%g',[金额]) FROM [银行帐户] WHERE [名称]='现金'").toString();
    }
    // 第 1 行：帐户或类别（第 0 列回车；其它收入、费用支出从科目窗口选 node），金额 5
    template <class W>
    void fillLine(W* w, const QString& account, const QString& node)
    {
        // The answer has to be queued before Return reaches column 0, because the account picker
        // is modal and would hold up the loop below. With an empty node no picker is expected.
        if (!node.isEmpty())
            ui.answerModal([node](QWidget* picker) {
                auto* p = qobject_cast<frmkjkmlb*>(picker);
                p->tv->setCurrentItem(platform::findCodeNode(p->tv, node));
                p->tv_pick();
                return 0;
            });
        // Return on the grid opens the cell in tt and Return in tt commits it, so row and column
        // must be set first and the text put in between the two.
        for (const auto& [col, text] : {std::pair{0, account}, std::pair{2, QStringLiteral("5")}}) {
            w->msf->setRow(1);
            w->msf->setCol(col);
            w->msf_KeyDown(platform::vbKeyReturn);
            w->tt->setText(text);
            w->tt_KeyDown(platform::vbKeyReturn);
        }
    }
    // 开 d 的窗口，填好第 1 行
    QWidget* openDoc(const ScreenDoc& d, QMdiArea* area, PartnerBoxes** dw, QPushButton** ok)
    {
        const QString name = QString::fromLatin1(d.window);
        if (d.asks) {
            frmskfkd* w = name == "frmskd" ? static_cast<frmskfkd*>(new frmskd) : new frmfkd;
            return shown(w, area, dw, ok, [&] { fillLine(w, QStringLiteral("现金"), QString()); });
        }
        frmqtsz* w = name == "frmqtsr" ? static_cast<frmqtsz*>(new frmqtsr) : new frmfyzc;
        return shown(w, area, dw, ok, [&] {
            w->cmbyhzh->setCurrentIndex(w->cmbyhzh->findText("现金"));
            fillLine(w, QString(), name == "frmqtsr" ? QStringLiteral("K-LX") : QStringLiteral("K-FZ"));
        });
    }
    template <class W>
    static QWidget* shown(W* w, QMdiArea* area, PartnerBoxes** dw, QPushButton** ok, const std::function<void()>& fill)
    {
        // addSubWindow wraps w in a subwindow that becomes its parent. Callers therefore delete
        // w->parentWidget(), which takes w with it and leaves the dw and ok pointers handed out
        // here dangling.
        area->addSubWindow(w);
        w->txtdqgh->setText("ADMIN");
        w->showMaximized();
        fill();
        *dw = &w->dw;
        *ok = w->cmdok;
        return w;
    }
};

// K1 starts at 10/100, so a receipt of 5 gives 15/105 and a payment of 5 gives 5/95. The order
// counts: the unknown-name test takes the last row by index 3.
const ScreenDoc kScreenDocs[] = {
    {"frmskd", "收款单", +1, "15/105", true},
    {"frmfkd", "付款单", -1, "5/95", true},
    {"frmqtsr", "其它收入", +1, "10/100", false},
    {"frmfyzc", "费用支出", -1, "10/100", false},
};

// 子进程：由下面的测试在真的屏幕上启动
TEST_F(TypedPartnerScreen, DISABLED_TypedNameOnARealScreen)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    fixtures::MdiMainWindow screen;
    for (const ScreenDoc& d : kScreenDocs) {
        for (const auto& [renamed, byKey] : {std::pair{true, false}, {false, false}, {true, true}, {false, true}}) {
            SCOPED_TRACE(std::string(d.table) + (renamed ? ", renamed" : ", not renamed") + (byKey ? ", Alt+Y in the name box" : ""));
            // An earlier pass may have swapped the names and moved the totals in the same
            // database, so each pass puts back K1 as Jia with 10/100 and K2 as Yi with 0/0.
            exec("UPDATE [客户信息] SET [客户]=CASE [客户编号] WHEN 'K1' THEN 'Jia' ELSE 'Yi' END, "
                 "[未分配款]=CASE [客户编号] WHEN 'K1' THEN 10 ELSE 0 END, [总收款]=CASE [客户编号] WHEN 'K1' THEN 100 ELSE 0 END");
            exec("UPDATE [银行帐户] SET [金额]=100 WHERE [名称]='现金'");
            exec(QStringLiteral("DELETE FROM [%1]").arg(QString::fromUtf8(d.table)));
            // The SQL above went past the program's own customer list, so it is loaded again
            // before the window is opened; a stale list could still hold what the previous pass
            // left.
            ASSERT_TRUE(load_khxx());
            PartnerBoxes* dw = nullptr;
            QPushButton* ok = nullptr;
            QWidget* w = openDoc(d, screen.area, &dw, &ok);
            const QString before = partnersAndCash();
            const long long payments = rows("收款单") + rows("付款单");      // 其它收入、费用支出带单位时也记一张
            // K1 gives up the name first, so the two customers are never both called Jia. The
            // writes come from another process, so this program's list still says that Jia is K1.
            const auto rename = [] {
                fixtures::otherProcess(mainDbPath(), {"UPDATE [客户信息] SET [客户]='Wu' WHERE [客户编号]='K1'",
                                                      "UPDATE [客户信息] SET [客户]='Jia' WHERE [客户编号]='K2'"});
            };
            const auto boxes = [dw] { return QStringList{dw->cmbdwbh->currentText(), dw->cmbdwmc->currentText()}; };

            // A step is a name, a condition to wait for and an action. Each condition is the state
            // that the action before it should bring about, so no key is sent before the right box
            // has focus.
            std::vector<fixtures::Step> steps;
            // On this route the boxes deliberately disagree, K2 beside Jia, when Alt+Y is pressed.
            // A save that went by the code box would book the document on K2.
            if (byKey)
                steps = {
                    {"the window active", [&] { return w->isActiveWindow(); }, [&] { fixtures::realClick(dw->cmbdwbh); }},
                    {"the code box focused", [&] { return dw->cmbdwbh->hasFocus(); },
                     [] {
                         fixtures::realType(QStringLiteral("K2"));
                         fixtures::realKeys(QStringLiteral("Tab"));
                     }},
                    {"the name box showing Yi", [&] { return dw->cmbdwmc->hasFocus() && boxes() == QStringList{"K2", "Yi"}; },
                     [] { fixtures::realType(QStringLiteral("Jia")); }},
                    {"Jia typed over it", [&] { return boxes() == QStringList{"K2", "Jia"}; },
                     [&] {
                         if (renamed && !d.asks) rename();
                         fixtures::realKeys(QStringLiteral("alt+y"));
                     }},
                };
            else
                steps = {
                    {"the window active", [&] { return w->isActiveWindow(); }, [&] { fixtures::realClick(dw->cmbdwmc); }},
                    {"the name box focused", [&] { return dw->cmbdwmc->hasFocus(); },
                     [] {
                         fixtures::realType(QStringLiteral("Jia"));
                         fixtures::realKeys(QStringLiteral("Tab"));
                     }},
                    {"the code box showing K1", [&] { return !dw->cmbdwmc->hasFocus() && boxes() == QStringList{"K1", "Jia"}; },
                     [&] {
                         // K1 was looked up on Tab, before the rename, so the click confirms a
                         // code that no longer belongs to the typed name.
                         if (renamed && !d.asks) rename();
                         fixtures::realClick(ok);
                     }},
                };
            if (d.asks)
                steps.push_back({"asked to add", [] { return boxAsking(kAsk); }, [&] {
                                     EXPECT_EQ(boxes(), (QStringList{"K1", "Jia"}));     // 问的是名称说的那一行
                                     QMessageBox* box = boxAsking(kAsk);
                                     // Renaming while the question is open puts the change between
                                     // the lookup and the write, so only a check made after Yes
                                     // can notice it.
                                     if (renamed) rename();
                                     fixtures::answerClick(box, QMessageBox::Yes);
                                 }});
            const QString told = renamed ? kChanged : QString::fromUtf8(d.table) + QStringLiteral("增加成功！");
            // 收款单、付款单增加成功后问要不要去结算：否
            steps.push_back(fixtures::answerBox("told", told, d.asks && !renamed ? QStringLiteral("n") : QStringLiteral("Return")));
            steps.push_back({"the window active again", [&] { return !QApplication::activeModalWidget() && w->isActiveWindow(); },
                             [] {}});

            const QStringList shown = fixtures::performShowing(std::move(steps));
            // With asks the boxes are the question and the result, otherwise just the result. The
            // settlement question shares the box with the success text, which is why the last text
            // is compared by its beginning.
            EXPECT_EQ(shown.size(), d.asks ? 2 : 1) << shown.join('|').toStdString();
            EXPECT_TRUE(!shown.isEmpty() && shown.last().startsWith(told)) << shown.join('|').toStdString();
            // group_concat over no rows gives NULL, which becomes an empty string, while a
            // document saved twice would read K1,K1.
            const QString docCodes =
                scalar(QStringLiteral("SELECT group_concat([单位编号]) FROM [%1]").arg(QString::fromUtf8(d.table))).toString();
            if (renamed) {
                EXPECT_EQ(partnersAndCash(), before);
                EXPECT_EQ(docCodes, QString());
                EXPECT_EQ(rows("收款单") + rows("付款单"), payments);
                EXPECT_EQ(boxes(), (QStringList{"K2", "Jia"}));     // 单据留在窗口里，框里是现在叫 Jia 的那一行
            } else {
                EXPECT_EQ(docCodes, "K1");
                EXPECT_EQ(rows("收款单") + rows("付款单"), payments + 1);
                EXPECT_EQ(partnersAndCash(), QStringLiteral("K1:%1,K2:0/0 %2").arg(QString::fromLatin1(d.k1After)).arg(100 + 5 * d.sign));
            }
            delete w->parentWidget();
        }
    }
}

// 子进程：由下面的测试在真的屏幕上启动
TEST_F(TypedPartnerScreen, DISABLED_UnknownNameOnARealScreen)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    fixtures::MdiMainWindow screen;
    PartnerBoxes* dw = nullptr;
    QPushButton* ok = nullptr;
    QWidget* w = openDoc(kScreenDocs[3], screen.area, &dw, &ok);
    const QString told = QStringLiteral("往来单位资料里没有“xc”，请查对！");
    // Requires both that no box is open and that the name box has focus, so the later uses also
    // prove that the cursor came back after the message.
    const auto inNameBox = [&](const char* what, std::function<void()> act) {
        return fixtures::Step{what, [&] { return !QApplication::activeModalWidget() && dw->cmbdwmc->hasFocus(); }, std::move(act)};
    };
    std::vector<fixtures::Step> steps{
        {"the window active", [&] { return w->isActiveWindow(); }, [&] { fixtures::realClick(dw->optwldw); }},
        {"other partners chosen", [&] { return dw->optwldw->isChecked(); }, [&] { fixtures::realClick(dw->cmbdwmc); }},
        inNameBox("the name box focused",
                  [] {
                      fixtures::realType(QStringLiteral("xc"));
                      fixtures::realKeys(QStringLiteral("Tab"));
                  }),
        fixtures::answerBox("told on Tab", told),
        inNameBox("back in the name box after Tab", [&] { fixtures::realClick(ok); }),
        fixtures::answerBox("told on the click", told),
        inNameBox("back in the name box after the click", [&] { fixtures::realClick(dw->optkh); }),
        {"customers chosen", [&] { return dw->optkh->isChecked(); }, [] {}},
    };
    // The list must match exactly: a third entry would mean that one action had reported twice, or
    // that clicking optkh had checked the name again.
    EXPECT_EQ(fixtures::performShowing(std::move(steps)), (QStringList{told, told}));
    EXPECT_EQ(QStringList({dw->cmbdwbh->currentText(), dw->cmbdwmc->currentText()}), (QStringList{"", ""}));
    EXPECT_EQ(rows("费用支出"), 0);
    delete w->parentWidget();
}

TEST(TypedPartnerOnScreen, AnUnknownNameIsToldOnceAndTheKindStillChanges)
{
    fixtures::RealScreen screen;
    if (!screen.missing().isEmpty()) GTEST_SKIP() << "no " << screen.missing().toStdString();
    if (!fixtures::realInputMissing().isEmpty()) GTEST_SKIP() << "no " << fixtures::realInputMissing().toStdString();
    // The string must match the test's name to the letter, DISABLED_ included: that prefix keeps
    // the test out of ordinary runs, and it is started from here by name.
    screen.expectPasses(QStringLiteral("TypedPartnerScreen.DISABLED_UnknownNameOnARealScreen"));
}

TEST(TypedPartnerOnScreen, ANameTypedThroughTheWindowSystemIsRefusedOnceItsRowWasRenamed)
{
    fixtures::RealScreen screen;
    if (!screen.missing().isEmpty()) GTEST_SKIP() << "no " << screen.missing().toStdString();
    if (!fixtures::realInputMissing().isEmpty()) GTEST_SKIP() << "no " << fixtures::realInputMissing().toStdString();
    screen.expectPasses(QStringLiteral("TypedPartnerScreen.DISABLED_TypedNameOnARealScreen"));
}

} // namespace
