/*
 * Builds a fixed-size modal picker over the cached list g_yhzh and hands back the name of the
 * chosen row. pick creates the dialog on the stack, stores the caller and the context, then blocks
 * in ui::showModal. A double click or Return runs choose, which records the name, tags the
 * caller's grid and closes. The context travels as the text of the hidden lbfrom, and choose
 * accepts a row only if kContexts holds that text.
 */
#include "dialogs/frmgetyhzh.h"
#include "data/lists_yhzh.h"
#include "data/settings_htxtsz.h"
#include "platform/grid/flexgrid.h"
#include "platform/numformat.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "platform/window/keys.h"
#include "platform/window/tag.h"
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

const QStringList kContexts{QStringLiteral("收款单"), QStringLiteral("付款单")};

struct Column {
    const char* header;
    int width;
};
// These seven entries must stay in step with setCols(7), the header loop and the cell order of
// getyhzh_row.
constexpr Column kColumns[] = {{"序", 800},          {"编号", 900},         {"名称", 1500}, {"备注", 1000},
                               {"默认收款帐户", 1000}, {"默认付款帐户", 1000}, {"金额", 1000}};

} // namespace

QString getyhzh_row(int i)
{
    const Yhzh& a = g_yhzh.at(i);
    const QChar tab('\t');
    // An unset flag still writes its tab, so the amount stays in the seventh cell.
    return QString::number(i) + tab + a.bh + tab + a.mc + tab + a.bz + tab +
           (a.mrsk == 1 ? QStringLiteral("默认收款帐户") : QString()) + tab +
           (a.mrfk == 1 ? QStringLiteral("默认付款帐户") : QString()) + tab + platform::formatNumber(a.je, g_dj_xsd);
}

frmgetyhzh::frmgetyhzh(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmgetyhzh"));
    setWindowTitle(QStringLiteral("银行帐户"));
    setFixedSize(platform::twipsToPixels(5490), platform::twipsToPixels(3570));
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());

    lbmain = platform::addControl<QLabel>(this, "lbmain", 180, 135, 3000, 450);
    lbmain->setText(QStringLiteral("银行帐户"));
    lbmain->setFont(platform::titleFont(font()));
    auto* label = platform::addControl<QLabel>(this, "Label1", 120, 660, 2000, 270);
    label->setText(QStringLiteral("银行帐户列表："));
    lbfrom = platform::addControl<QLabel>(this, "lbfrom", 3300, 180, 1500, 300);
    lbfrom->hide();
    cmdclose = platform::addControl<QPushButton>(this, "cmdclose", 4440, 600, 900, 330);
    cmdclose->setText(QStringLiteral("&C关 闭"));
    // Push buttons in a QDialog are auto-default; without this, Return meant for the grid could
    // press the close button.
    cmdclose->setAutoDefault(false);
    msfyhzh = platform::addControl<platform::FlexGrid>(this, "msfyhzh", 120, 990, 5220, 2460);
    connect(cmdclose, &QPushButton::clicked, this, [this] { close(); });
    connect(msfyhzh, &platform::FlexGrid::doubleClicked, this, [this] { choose(); });
    connect(msfyhzh, &platform::FlexGrid::keyDown, this, [this](int key, int) {
        if (key == platform::vbKeyReturn) choose();
    });

    // 载入
    msfyhzh->clear();
    msfyhzh->setRows(1);
    msfyhzh->setCols(7);
    for (int c = 0; c < 7; ++c) {
        msfyhzh->setTextMatrix(0, c, QString::fromUtf8(kColumns[c].header));
        msfyhzh->setColWidth(c, kColumns[c].width);
        msfyhzh->setColAlignment(c, platform::flexAlignLeftCenter);
    }
    g_yhzh.refresh();       // 别的电脑刚加的帐户也列出
    msfyhzh->setRedraw(false);
    for (int i = 1; i <= g_yhzh.count(); ++i) msfyhzh->addItem(getyhzh_row(i));
    msfyhzh->setRedraw(true);
    // Row 0 is the header, so Return does nothing until the user moves to an account.
    msfyhzh->setRow(0);
    msfyhzh->setCol(0);
}

void frmgetyhzh::choose()
{
    const int r = msfyhzh->row();
    if (r < 1 || r >= msfyhzh->rows()) return;
    const QString name = msfyhzh->textMatrix(r, 2);
    // An unlisted context leaves the dialog open and chosen_ empty.
    if (!kContexts.contains(lbfrom->text())) return;
    chosen_ = name;
    // caller_ is a QPointer and reads null if the calling window was destroyed while the modal
    // loop ran.
    if (caller_)
        if (QWidget* msf = caller_->findChild<QWidget*>(QStringLiteral("msf"))) platform::setTag(msf, name);
    close();
}

std::optional<QString> frmgetyhzh::pick(QWidget* caller, const QString& context)
{
    frmgetyhzh picker;
    picker.GET_FRM(caller);
    picker.lbfrom->setText(context);
    ui::showModal(&picker);
    return picker.chosen();
}
