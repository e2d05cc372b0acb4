// 可编辑表格的浮动编辑框：在格上打字时编辑框从打的字开始（汉字、小写字母、输入法送来的字），
// 回车与单击带格里原有的文字
#include "accounting/celleditor.h"
#include "platform/grid/flexgrid.h"
#include "support/widgets.h"
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTableView>

TEST(CellEditor, StartsFromWhatWasTypedOnTheGrid)
{
    QWidget w;
    w.resize(600, 400);
    EditGrid g{};
    g = add_edit_grid(&w, 0, 0, 8000, 4000, [&g](int key) { open_cell_editor(g.msf, g.tt, key); }, [](int) {});
    g.msf->setCols(3);
    g.msf->setRows(3);
    g.msf->setTextMatrix(1, 1, "旧");
    g.msf->setRow(1);
    g.msf->setCol(1);

    struct Case {
        const char* name;
        std::function<void()> type;
        QString editor;
    } cases[] = {
        {"chinese key", [&] { testsupport::pressKey(g.msf->view(), Qt::Key_unknown, Qt::NoModifier, "测"); }, "测"},
        {"small letter", [&] { testsupport::pressKey(g.msf->view(), Qt::Key_X, Qt::NoModifier, "x"); }, "x"},
        {"input method",
         [&] {
             QInputMethodEvent ime;
             ime.setCommitString("测试");
             QCoreApplication::sendEvent(g.msf->view(), &ime);
         },
         "测试"},
        {"keypad digit", [&] { testsupport::pressKey(g.msf->view(), Qt::Key_5, Qt::KeypadModifier, "5"); }, "5"},
        {"delete", [&] { testsupport::pressKey(g.msf->view(), Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f))); }, ""},
        {"return", [&] { testsupport::pressKey(g.msf->view(), Qt::Key_Return, Qt::NoModifier, "\r"); }, "旧"},
        {"click", [&] { testsupport::clickCell(*g.msf, 1, 1); }, "旧"},
    };
    for (const Case& c : cases) {
        g.tt->hide();
        g.tt->setText("不该留下");
        c.type();
        EXPECT_TRUE(g.tt->isVisibleTo(&w)) << c.name;
        EXPECT_EQ(g.tt->text(), c.editor) << c.name;
    }
}
