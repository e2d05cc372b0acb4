/*
 * Asks the user to point to the main database when it is not where expected. The constructor
 * builds the labels and buttons, and the caller fills in the file name and the folder searched.
 * Yes opens a file dialog and stores the chosen file's folder in g_sjk_lj before accepting; No
 * ends the program.
 */
#include "shell/frm_find_db.h"
#include "data/db.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

frm_find_db::frm_find_db(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_find_db"));
    setWindowTitle(QStringLiteral("重新定位数据库路径"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(platform::twipsToPixels(6000), platform::twipsToPixels(3300));

    auto label = [this](const char* name, const QString& text, int top, bool bold = false) {
        auto* l = platform::addControl<QLabel>(this, name, 300, top, 5400, 300);
        l->setText(text);
        if (bold) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        return l;
    };
    label("Label2", QStringLiteral("软件不能在当前指定的路径里找到数据库文件"), 240);
    label("Label4", QStringLiteral("数据库文件："), 660);
    lbdbname = label("lbdbname", QString(), 960, true);
    label("Label1", QStringLiteral("当前的数据库指向路径是："), 1380);
    lbsoupath = label("lbsoupath", QString(), 1680, true);
    label("Label5", QStringLiteral("您现在要重新定位数据库路径吗？"), 2100);

    // The buttons sit evenly in the 6000 wide window: 1500 is free on the left, 600 between them,
    // and 3300 + 1200 = 4500 leaves 1500 on the right.
    cmdok = platform::addControl<QPushButton>(this, "cmdok", 1500, 2640, 1200, 420);
    cmdok->setText(QStringLiteral("&Y 是"));
    cmdclose = platform::addControl<QPushButton>(this, "cmdclose", 3300, 2640, 1200, 420);
    cmdclose->setText(QStringLiteral("&N 否"));
    // Keeps Enter from pressing a button that merely happens to be the dialog's automatic default.
    for (QPushButton* b : {cmdok, cmdclose}) b->setAutoDefault(false);
    connect(cmdok, &QPushButton::clicked, this, &frm_find_db::cmdok_Click);
    connect(cmdclose, &QPushButton::clicked, this, &frm_find_db::cmdclose_Click);
}

void frm_find_db::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) cmdclose->click();   // “否”是取消按钮
    else QDialog::keyPressEvent(e);
}

void frm_find_db::cmdok_Click()
{
    const QString name = lbdbname->text();
    // The filter is a description and a pattern split by "|". The pattern is the bare file name,
    // so files with other names are filtered out.
    const QString file = ui::openFileDialog(QStringLiteral("重新定位数据库文件"),
                                            QStringLiteral("数据库文件(") + name + QStringLiteral(")|") + name,
                                            lbsoupath->text());
    // Cancelling the file dialog leaves this one open, with g_sjk_lj unchanged.
    if (file.isEmpty()) return;
    g_sjk_lj = QFileInfo(file).absolutePath();
    accept();
}

void frm_find_db::cmdclose_Click()
{
    // Set before reject(), because closing the box also ends in a rejected dialog and the caller
    // tells the two apart by ended().
    ended_ = true;
    ui::endProgram(0);
    reject();
}
