// 收款单、付款单、其它收入、费用支出：用户最后键入的那个框（编号框或名称框）说的是哪一个单位，另一个框只显示
// 本机列表里的样子。别的电脑在键入之前或之后（确认之前、问话框开着时）把 K1 甲改名为戊、把甲给了 K2：
// 键入的编号记在 K1 名下（不管它现在叫什么）；键入的名称说的是键入时编号框显示的 K1，它已不叫甲，
// 不管先问后查还是先查后问都不存、提示已在别处改动，什么也不记。别的电脑另加一行也叫甲时，K1 仍叫甲，记在它名下。
// 存下的单位编号是记在名下的那一行的。
#include "accounting/frmkjkmlb.h"
#include "accounting/frmqtsz.h"
#include "accounting/frmskfkd.h"
#include "accounting_fixture.h"
#include "dialogs/frmgetyhzh.h"
#include "dialogs/recordpicker.h"
#include "fixtures/lockholder.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/keys.h"
#include "platform/window/tree.h"
#include "support/widgets.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

namespace {

using namespace testsupport;
using lists::TypedBox;

// WhileAsked is carried out by answerYes, the other two by typeAround.
enum class When { BeforeTyping, AfterTyping, WhileAsked };
enum class Change { Swap, Twin };      // 别的电脑：K1 改名为戊、甲给了 K2；或 K2 也叫甲

struct TypedCase {
    const char* name;
    TypedBox box;
    When when;
    int postedTo;       // 记在 K几 名下；0 为不存
    Change change = Change::Swap;
};

const char* const kChangedElsewhere = "输入的客户已在别处改动，没有保存，请重新核对。";

// win owns the open window and dw points into it, so both are replaced together by open, and dw
// must not be used before the first open.
struct TypedPartnerDocs : accounting_test::TypedChart {
    std::unique_ptr<platform::ChildWindow> win;
    PartnerBoxes* dw = nullptr;

    template <class W>
    W* open()
    {
        auto* w = new W;
        win.reset(w);
        // The unique_ptr deletes the window. If closing deleted it as well, it would be freed
        // twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->txtdqgh->setText("ADMIN");
        w->show();
        dw = &w->dw;
        dw->optkh->click();
        return w;
    }
    // 别的电脑：K1 改名为戊，甲给了 K2（Twin：K2 也叫甲）
    static void swapElsewhere(Change change = Change::Swap)
    {
        // With Twin, K1 keeps its name and K2 gets the same one. With Swap, K1 is 戊 afterwards and
        // only K2 is 甲.
        if (change == Change::Twin) fixtures::otherProcess(mainDbPath(), {"UPDATE [客户信息] SET [客户]='甲' WHERE [客户编号]='K2'"});
        else
            fixtures::otherProcess(mainDbPath(), {"UPDATE [客户信息] SET [客户]='戊' WHERE [客户编号]='K1'",
                                                  "UPDATE [客户信息] SET [客户]='甲' WHERE [客户编号]='K2'"});
    }
    // 像用户那样在一个框里打字，Tab 离开：另一个框按本机的列表填上 K1 甲
    void typeInto(TypedBox box)
    {
        QComboBox* typed = box == TypedBox::Code ? dw->cmbdwbh : dw->cmbdwmc;
        activate(win.get(), typed->objectName());
        typeText(box == TypedBox::Code ? "K1" : "甲");
        pressFocusedKey(Qt::Key_Tab);
        // K1 and 甲 are expected even when the table was changed before typing, because the boxes
        // are filled from the list in memory, which has not been reloaded.
        ASSERT_EQ(boxes(), (QStringList{"K1", "甲"}));
    }
    // Code first, then name; the expected pairs in the tests are written in this order.
    QStringList boxes() const { return {dw->cmbdwbh->currentText(), dw->cmbdwmc->currentText()}; }
    // 第 1 行：第 0 列回车打开的选择窗口里 choose，金额 5
    template <class W>
    void fillLine(W* w, const std::function<void(QWidget*)>& choose)
    {
        // Registered before the keys are sent, since the picker opens inside msf_KeyDown and would
        // otherwise have no answer waiting.
        ui.answerModal([choose](QWidget* picker) {
            choose(picker);
            return 0;
        });
        // Both cells take the same path: Return, text in the editor, Return. For column 0 the
        // first Return brings up the picker and the text stays empty; column 2 gets the amount 5.
        for (const auto& [col, text] : {std::pair{0, QString()}, std::pair{2, QStringLiteral("5")}}) {
            w->msf->setRow(1);
            w->msf->setCol(col);
            w->msf_KeyDown(platform::vbKeyReturn);
            w->tt->setText(text);
            w->tt_KeyDown(platform::vbKeyReturn);
        }
    }
    // 按 when 在键入之前或之后叫别的电脑换名称，再键入
    void typeAround(const TypedCase& c)
    {
        // Nothing is changed here for WhileAsked; the caller has to queue answerYes for that case.
        if (c.when == When::BeforeTyping) swapElsewhere(c.change);
        typeInto(c.box);
        if (c.when == When::AfterTyping) swapElsewhere(c.change);
    }
    // “你确认要增加单据吗？”答是；WhileAsked 时问话框开着时才换
    void answerYes(const TypedCase& c)
    {
        // The case is captured by value because the answer runs later, when the question comes up.
        ui.answerWith([c](const ui::Prompt& p) {
            EXPECT_EQ(p.text, "你确认要增加单据吗？");
            if (c.when == When::WhileAsked) swapElsewhere(c.change);
            return ui::Answer{ui::vbYes, {}};
        });
    }
    static void press(QWidget* b) { systemClick(b, b->rect().center()); }
    // 开 window（frmskd、frmfkd、frmqtsr、frmfyzc）的新单据，第 1 行填好（现金，5 元）：确认时就存
    QPushButton* openFilled(const QString& window)
    {
        if (window == "frmskd" || window == "frmfkd") {
            // The cast gives both branches the common base type; pointers to the two derived
            // windows would not convert to each other.
            frmskfkd* w = window == "frmskd" ? static_cast<frmskfkd*>(open<frmskd>()) : open<frmfkd>();
            fillLine(w, [](QWidget* picker) {
                auto* p = qobject_cast<frmgetyhzh*>(picker);
                p->msfyhzh->setRow(1);
                p->choose();
            });
            return w->cmdok;
        }
        frmqtsz* w = window == "frmqtsr" ? static_cast<frmqtsz*>(open<frmqtsr>()) : open<frmfyzc>();
        // In these two windows the cash account comes from the combo box above the grid, and the
        // line itself takes a category picked in the tree.
        w->cmbyhzh->setCurrentIndex(w->cmbyhzh->findText("现金"));
        const QString node = window == "frmqtsr" ? "K-LX" : "K-FZ";
        fillLine(w, [node](QWidget* picker) {
            auto* p = qobject_cast<frmkjkmlb*>(picker);
            p->tv->setCurrentItem(platform::findCodeNode(p->tv, node));
            p->tv_pick();
        });
        return w->cmdok;
    }
    // 像用户那样把名称框里的字换成 text（不离开名称框）
    void retypeName(const QString& text)
    {
        // The focus stays in the name box, so the caller decides how it is left, and that is what
        // the tests vary.
        activate(win.get(), "cmbdwmc");
        dw->cmbdwmc->lineEdit()->selectAll();
        typeText(text);
    }
    QRadioButton* kindOption(const QString& dwlx) const
    {
        // Anything other than the first two names falls to optwldw.
        return dwlx == "客户" ? dw->optkh : dwlx == "供应商" ? dw->optgys : dw->optwldw;
    }
    // 0 gives an empty string, which is also what group_concat yields for a table without rows, so
    // "nothing saved" can be compared like a code.
    static QString code(int n) { return n ? QStringLiteral("K%1").arg(n) : QString(); }
    static QString nameNow(int n, Change change) { return n == 1 && change == Change::Swap ? "戊" : "甲"; }
    static QString totals()
    {
        // Unallocated amount and total for each customer, for example "K1:5/5,K2:0/0" after a
        // receipt of 5 for K1.
        return scalar("SELECT group_concat(printf('%s:%g/%g',[客户编号],[未分配款],[总收款])) FROM [客户信息]").toString();
    }
};

TEST_F(TypedPartnerDocs, AReceiptOrPaymentGoesToTheRowTheTypedBoxMeans)
{
    // sign is +1 where the document raises the customer's amounts and -1 where it lowers them.
    struct Kind {
        const SkfkdKind* k;
        const char* table;
        int sign;
    };
    // 收款单先查后问，付款单先问后查：问话框开着时换了名称，两样都不存
    const Kind kinds[] = {{&kSkd, "收款单", +1}, {&kFkd, "付款单", -1}};
    // A typed code always ends at K1. A typed name is refused once K1 has lost it, but a second
    // row of the same name changes nothing, as K1 still bears it.
    const TypedCase cases[] = {
        {"code, renamed before typing", TypedBox::Code, When::BeforeTyping, 1},
        {"code, renamed after typing", TypedBox::Code, When::AfterTyping, 1},
        {"code, renamed while asked", TypedBox::Code, When::WhileAsked, 1},
        {"name, renamed before typing", TypedBox::Name, When::BeforeTyping, 0},
        {"name, renamed after typing", TypedBox::Name, When::AfterTyping, 0},
        {"name, renamed while asked", TypedBox::Name, When::WhileAsked, 0},
        {"name, a twin added after typing", TypedBox::Name, When::AfterTyping, 1, Change::Twin},
        {"name, a twin added while asked", TypedBox::Name, When::WhileAsked, 1, Change::Twin},
    };
    for (const Kind& kind : kinds) {
        for (const TypedCase& c : cases) {
            SCOPED_TRACE(kind.k->name.toStdString() + ": " + c.name);
            // Each case starts from K1 甲, K2 乙, zero amounts and no documents. The list is
            // reloaded afterwards, because the case before left it following the changed names.
            exec("UPDATE [客户信息] SET [客户]=CASE [客户编号] WHEN 'K1' THEN '甲' ELSE '乙' END, [未分配款]=0, [总收款]=0");
            exec(QStringLiteral("DELETE FROM [%1]").arg(QString::fromUtf8(kind.table)));
            ASSERT_TRUE(load_khxx());
            ui.clear();
            frmskfkd* w = kind.k == &kSkd ? static_cast<frmskfkd*>(open<frmskd>()) : open<frmfkd>();
            // The line is filled before the partner is typed, so the partner is the last thing
            // entered before confirming.
            fillLine(w, [](QWidget* picker) {
                auto* p = qobject_cast<frmgetyhzh*>(picker);
                p->msfyhzh->setRow(1);
                p->choose();
            });
            const int to = c.postedTo;
            const QString before = totals();
            typeAround(c);
            // 收款单先查：检查时已不存的，不问
            if (kind.k->askFirst || c.when == When::WhileAsked || to) answerYes(c);
            // Queued after the Yes, in the order the prompts appear: the question first, then the
            // result.
            if (to) ui.answer(ui::vbNo);       // 增加成功，不去分配
            else ui.expectBox(kChangedElsewhere);
            press(w->cmdok);
            EXPECT_EQ(ui.pending(), 0);
            // Joining the codes of all rows checks two things at once: that there is at most one
            // document, and whose it is.
            EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat([单位编号]) FROM [%1]").arg(QString::fromUtf8(kind.table))).toString(),
                      code(to));
            if (!to) {
                EXPECT_EQ(totals(), before);
                // 单据留在窗口里，两个框显示表里现在叫甲的那一行：再按一次就记在它名下
                EXPECT_EQ(boxes(), (QStringList{"K2", "甲"}));
                // The second attempt goes through: Yes to adding, then No to allocating. The code
                // shown is now K2, which does bear the name 甲.
                ui.answer(ui::vbYes).answer(ui::vbNo);
                press(w->cmdok);
                EXPECT_EQ(ui.pending(), 0);
                EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat([单位编号]) FROM [%1]").arg(QString::fromUtf8(kind.table))).toString(),
                          "K2");
                continue;
            }
            EXPECT_TRUE(ui.lastText().startsWith(kind.k->name + "增加成功！")) << ui.lastText().toStdString();
            const QString five = kind.sign > 0 ? "5" : "-5";
            // arg replaces both places marked %1. A receipt for K1 gives "K1:5/5,K2:0/0", a
            // payment "K1:-5/-5,K2:0/0".
            EXPECT_EQ(totals(), to == 1 ? QStringLiteral("K1:%1/%1,K2:0/0").arg(five) : QStringLiteral("K1:0/0,K2:%1/%1").arg(five));
            EXPECT_EQ(g_kh_mc(g_khxx.find(&Kh::bh, code(to))), nameNow(to, c.change));     // 列表跟上了表
        }
    }
}

// 名称框里打了名称之后从选择窗口选了那一行：选的是 K1，名称给了别人之后也记在它名下
TEST_F(TypedPartnerDocs, APickedPartnerIsMeantByItsCode)
{
    frmskfkd* w = open<frmskd>();
    fillLine(w, [](QWidget* picker) {
        auto* p = qobject_cast<frmgetyhzh*>(picker);
        p->msfyhzh->setRow(1);
        p->choose();
    });
    // The name is typed first on purpose: the pick that follows must replace the typed name as the
    // thing that identifies the partner.
    typeInto(TypedBox::Name);
    ui.answerModal([](QWidget* picker) {
        auto* r = static_cast<dialogs::RecordPicker*>(picker);
        r->msf->setRow(1);
        r->choose();
        return 1;
    });
    press(dw->cmdgetdw);
    ASSERT_EQ(boxes(), (QStringList{"K1", "甲"}));
    // The same change after a name that was only typed leads to a refusal in the test above; here
    // the document is saved under K1.
    swapElsewhere();
    ui.answer(ui::vbYes).answer(ui::vbNo);
    press(w->cmdok);
    EXPECT_EQ(ui.pending(), 0);
    EXPECT_EQ(scalar("SELECT group_concat([单位编号]) FROM [收款单]").toString(), "K1");
}

TEST_F(TypedPartnerDocs, AnIncomeOrExpenseSavesTheCodeOfTheRowTheTypedBoxMeans)
{
    const QtszKind* kinds[] = {&kQtsr, &kFyzc};
    // There is no WhileAsked case, as confirming these documents brings up only the result message
    // and no question before it.
    const TypedCase cases[] = {
        {"code, renamed before typing", TypedBox::Code, When::BeforeTyping, 1},
        {"code, renamed after typing", TypedBox::Code, When::AfterTyping, 1},
        {"name, renamed before typing", TypedBox::Name, When::BeforeTyping, 0},
        {"name, renamed after typing", TypedBox::Name, When::AfterTyping, 0},
        {"name, a twin added after typing", TypedBox::Name, When::AfterTyping, 1, Change::Twin},
    };
    for (const QtszKind* k : kinds) {
        for (const TypedCase& c : cases) {
            SCOPED_TRACE(k->name.toStdString() + ": " + c.name);
            // Only the names are reset, since this test does not look at the customers' amounts.
            exec("UPDATE [客户信息] SET [客户]=CASE [客户编号] WHEN 'K1' THEN '甲' ELSE '乙' END");
            exec(QStringLiteral("DELETE FROM [%1]").arg(k->table));
            ASSERT_TRUE(load_khxx());
            ui.clear();
            frmqtsz* w = k == &kQtsr ? static_cast<frmqtsz*>(open<frmqtsr>()) : open<frmfyzc>();
            w->cmbyhzh->setCurrentIndex(w->cmbyhzh->findText("现金"));
            const QString node = k == &kQtsr ? "K-LX" : "K-FZ";
            fillLine(w, [node](QWidget* picker) {
                auto* p = qobject_cast<frmkjkmlb*>(picker);
                p->tv->setCurrentItem(platform::findCodeNode(p->tv, node));
                p->tv_pick();
            });
            // Receipts and payments are not cleared between cases, so the count before is taken as
            // the base. Adding both tables lets one check serve income and expense alike.
            const int payments = rows("收款单") + rows("付款单");
            typeAround(c);
            if (c.postedTo) ui.answer(ui::vbOK);
            else ui.expectBox(kChangedElsewhere);
            press(w->cmdok);
            EXPECT_EQ(ui.pending(), 0);
            if (c.postedTo) {
                EXPECT_EQ(ui.lastText(), k->name + "增加成功！");
            }
            EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat([单位编号]) FROM [%1]").arg(k->table)).toString(), code(c.postedTo));
            // A saved document with a partner brings exactly one receipt or payment with it; a
            // refused one brings none.
            EXPECT_EQ(rows("收款单") + rows("付款单"), payments + (c.postedTo ? 1 : 0));
            if (c.postedTo) continue;
            // 两个框显示表里现在叫甲的那一行：再按一次就记在它名下
            EXPECT_EQ(boxes(), (QStringList{"K2", "甲"}));
            ui.answer(ui::vbOK);
            press(w->cmdok);
            EXPECT_EQ(ui.lastText(), k->name + "增加成功！");
            EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat([单位编号]) FROM [%1]").arg(k->table)).toString(), "K2");
        }
    }

    // 确认的检查之后、保存的事务之前换了名称：编号框显示的 K1 已不叫甲，不存
    Qtsz d = accounting_test::Chart::cashExpense();
    // From here the check and the save are called directly, without a window, so that the change
    // can be placed exactly between them.
    d.withPartner = true;
    d.dwlx = "客户";
    d.dwmc = "甲";
    d.dwbh = "K1";
    d.typed = {TypedBox::Name, "甲", "K1"};
    exec("UPDATE [客户信息] SET [客户]=CASE [客户编号] WHEN 'K1' THEN '甲' ELSE '乙' END");
    exec("DELETE FROM [费用支出]");
    // At this point K1 is still 甲, so the check passes and keeps K1. The save must therefore look
    // again by itself.
    ASSERT_TRUE(check_qtsz(kFyzc, d));
    EXPECT_EQ(d.dwbh, "K1");
    swapElsewhere();
    const int payments = rows("付款单");
    ui.expectBox(kChangedElsewhere);
    EXPECT_FALSE(save_qtsz(kFyzc, d));
    EXPECT_EQ(ui.pending(), 0);
    // The expense table was emptied above, so the sum equals the earlier number of payments only
    // if neither table got a row.
    EXPECT_EQ(rows("费用支出") + rows("付款单"), payments);
}

// 资料里没有的名称（“xc”、“王房东”）：离开名称框的哪一种（Tab、Alt+Y、单击“确 认”）都只说一次资料里没有它，
// 各类单位一样；光标回到名称框，什么也不记
TEST_F(TypedPartnerDocs, AnUnknownNameIsToldOnceWhicheverWayTheBoxIsLeft)
{
    // Each window is paired with the table its documents go to, where the row count is checked.
    const char* const windows[][2] = {{"frmfyzc", "费用支出"}, {"frmskd", "收款单"}, {"frmqtsr", "其它收入"}};
    struct Way {
        const char* name;
        std::function<void(QWidget* window, QPushButton* ok)> leave;
    };
    const Way ways[] = {
        {"Tab", [](QWidget* window, QPushButton*) { pressSystemKey(window, Qt::Key_Tab); }},
        {"Alt+Y", [](QWidget* window, QPushButton*) { pressAccessKey(window, Qt::Key_Y); }},
        {"click on ok", [](QWidget*, QPushButton* ok) { press(ok); }},
    };
    int n = 0;
    for (const auto& [window, table] : windows) {
        for (const QString dwlx : {"客户", "供应商", "往来单位"}) {
            // Everything but the partner is filled in, so the unknown name alone stands between
            // the confirmation and a saved row.
            QPushButton* ok = openFilled(window);
            press(kindOption(dwlx));
            // One window serves all three ways, because the refusal leaves it open with the focus
            // back in the name box.
            for (const Way& way : ways) {
                // Alternates over all rounds. With three ways per kind, Tab gets "xc" for the
                // first kind and "王房东" for the second, so a way is not tied to one name.
                const QString name = n++ % 2 ? "王房东" : "xc";
                SCOPED_TRACE(std::string(window) + ", " + dwlx.toStdString() + ", " + way.name + ", " + name.toStdString());
                ui.clear();
                retypeName(name);
                way.leave(win.get(), ok);
                // Compares the whole list of prompts, so a second message, say one from leaving
                // the box and one from confirming, would fail.
                EXPECT_EQ(ui.texts(), QStringList{dwlx + "资料里没有“" + name + "”，请查对！"});
                EXPECT_EQ(focusedName(), "cmbdwmc");
                EXPECT_EQ(rows(QString::fromUtf8(table)), 0);
            }
        }
    }
}

// 名称框里是资料里没有的“xc”：日期“…”与选择“…”第一下就打开（日历、客户选择窗口），不查对，框里的字留着
TEST_F(TypedPartnerDocs, TheDateAndPickerButtonsOpenAtTheFirstClickAfterAnUnknownName)
{
    for (const char* window : {"frmskd", "frmfkd", "frmqtsr", "frmfyzc"}) {
        openFilled(window);
        // The button and the object name of the window it must open; that name is what the list of
        // shown prompts is compared with.
        for (const auto& [button, opens] : {std::pair{"imgsj1", "frmdate"}, std::pair{"cmdgetdw", "frmgetkh"}}) {
            SCOPED_TRACE(std::string(window) + ", " + button);
            retypeName("xc");
            ui.clear();
            // Closes the opened window without choosing anything, so the text in the name box has
            // no reason to change.
            ui.answerModal([](QWidget*) { return 0; });
            press(control<QWidget>(win.get(), button));
            // A single entry means that the window came up at the first click and no message about
            // the unknown name came before it.
            EXPECT_EQ(ui.texts(), QStringList{opens});
            EXPECT_EQ(dw->cmbdwmc->currentText(), "xc");
        }
    }
}

// 键入了别的类型的名称或认不出的名称之后换单位类型：不查对，两个框清空，按新的类型认
TEST_F(TypedPartnerDocs, TheKindChangesAfterAWrongName)
{
    struct Case {
        const char* from;
        const char* typed;
        const char* to;
        const char* right;      // 新类型里的名称与编号
        const char* code;
    };
    // Besides meaningless names there are real ones typed under the wrong kind: 丙 is the supplier
    // G1, so it is unknown as a customer and found once the kind is changed.
    const Case cases[] = {
        {"客户", "丙", "供应商", "丙", "G1"},        // 供应商的名称打在客户下
        {"客户", "xc", "供应商", "丙", "G1"},
        {"供应商", "甲", "往来单位", "丁", "W1"},
        {"往来单位", "王房东", "客户", "乙", "K2"},
    };
    for (const char* window : {"frmfyzc", "frmskd", "frmqtsr"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(window) + ": " + c.from + " " + c.typed + " → " + c.to);
            openFilled(window);
            press(kindOption(c.from));
            // The name box still has the focus when the other kind is clicked, so that click is
            // itself the way the box is left.
            retypeName(c.typed);
            ui.clear();
            press(kindOption(c.to));
            // Cleared just before the click, so anything shown here would come from changing the
            // kind.
            EXPECT_TRUE(ui.shown().isEmpty()) << ui.texts().join('|').toStdString();
            EXPECT_TRUE(kindOption(c.to)->isChecked());
            EXPECT_EQ(boxes(), (QStringList{"", ""}));
            // The same boxes must now look names up under the new kind: 丙 typed for a supplier
            // fills in G1, without a message.
            retypeName(c.right);
            pressSystemKey(win.get(), Qt::Key_Tab);
            EXPECT_EQ(boxes(), (QStringList{c.code, c.right}));
            EXPECT_TRUE(ui.shown().isEmpty());
        }
    }
}

} // namespace
