/*
 * Displays one 借进出单 or 获赠赠送单, with kind_ choosing the table, the window name and whether prices
 * and amounts appear. The constructor builds the controls, sets up an empty grid and puts in
 * defaults; msf_load replaces them with the stored head, partner and goods lines. Printing hands
 * the grid and a line of head text to a frmprn window.
 */
#include "documents/frmjjcd.h"
#include "documents/stockdocs_partner.h"
#include "common/dateformats.h"
#include "common/numbers.h"
#include "data/db.h"
#include "data/lists_ck.h"
#include "data/settings_htxtsz.h"
#include "data/units.h"
#include "documents/stockdocs_lines.h"
#include "masterdata/goods_controls.h"
#include "platform/grid/flexgrid.h"
#include "platform/grid/gridtable.h"
#include "platform/numformat.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "platform/window/cursor.h"
#include "platform/window/twips.h"
#include "print/frmprn.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <cstdlib>

using masterdata::caption;
using platform::addControl;

namespace {
constexpr int kGridTop = 2300;
}

frmjjcd::frmjjcd(Kind kind, QWidget* parent)
    : ChildWindow(kind == Kind::Jjcd ? QStringLiteral("frmjjcd") : QStringLiteral("frmhzzsd"), parent), kind_(kind)
{
    const DocTop top = build_doc_top(this, QStringLiteral("单据类型"), 3000, false);
    lbmain = top.lbmain;
    cmdprn = top.cmdprn;
    cmdclose = top.cmdclose;
    // left is the edge of the input box itself; its label takes the 900 twips before it and sits
    // 45 lower. A box at 1035 has its label at 135.
    auto box = [this](const char* name, const char* label, int left, int top, int width) {
        caption(this, QString::fromUtf8(label), left - 900, top + 45, 900);
        return addControl<QLineEdit>(this, name, left, top, width, 300);
    };
    txtdjbh = box("txtdjbh", "单据编号：", 1035, 1125, 1500);
    txtrq = box("txtrq", "日 期：", 3600, 1125, 1800);
    caption(this, QStringLiteral("仓库："), 6000, 1170, 600);
    cmbck = addControl<QComboBox>(this, "cmbck", 6600, 1125, 1500, 300);
    // Editable so that setCurrentText can show a warehouse name missing from the list; a fixed
    // list would ignore it.
    cmbck->setEditable(true);
    txtzdr = box("txtzdr", "制 单 人：", 9100, 1125, 1200);
    partner.build(this, 135, 1485, kind == Kind::Jjcd ? QStringLiteral("借进出单") : QStringLiteral("获赠赠送单"), false);
    txtbz = box("txtbz", "备  注：", 1035, 1845, 4500);
    txthjsl = box("txthjsl", "数量小计：", 6600, 1845, 1200);
    if (kind == Kind::Hzzs) txthjje = box("txthjje", "金额小计：", 9100, 1845, 1200);
    // txthjje is null for 借进出单, which has no amount subtotal, so this loop and the later code test
    // it before use.
    for (QLineEdit* e : {txtdjbh, txtzdr, txthjsl, txthjje}) {
        if (!e) continue;
        e->setReadOnly(true);
        e->setStyleSheet("color:blue");
    }
    txthjsl->setAlignment(Qt::AlignRight);
    if (txthjje) txthjje->setAlignment(Qt::AlignRight);
    msf = addControl<platform::FlexGrid>(this, "msf", 0, kGridTop, 11895, 8250 - kGridTop);
    connect(cmdprn, &QPushButton::clicked, this, [this] { cmdprn_Click(); });

    // 载入
    if (kind == Kind::Jjcd) {
        fill_warehouses(cmbck);
    } else {
        dao::guarded(dao::Reads, [&] { txtdjbh->setText(djbh_text(getjjcd_djbh())); });
    }
    msf_init();
    txtrq->setText(long_date_text(QDate::currentDate()));
}

QString frmjjcd::table() const { return kind_ == Kind::Jjcd ? QStringLiteral("借进出单") : QStringLiteral("获赠赠送单"); }

qint64 frmjjcd::getjjcd_djbh()
{
    // The table name is put into the text because SQL parameters cannot stand for names; it comes
    // from the two constants in table(). With 12 as the highest number the result is 13. This only
    // reads, so the number is not reserved.
    return openMain().scalar(QStringLiteral("SELECT max([单据编号]) FROM [%1]").arg(table())).toLong() + 1;
}

void frmjjcd::msf_init()
{
    const bool gift = kind_ == Kind::Hzzs;
    // Width 0 hides price and amount for 借进出单 while the column numbers stay the same for both
    // kinds, so msf_load can write the same cells.
    masterdata::init_grid(msf, {{"序号", 450}, {"商品编号", 1200}, {"商品名称", 2500}, {"规格型号", 1000},
                                {"单位1", 540}, {"数量1", 600}, {"单价", gift ? 800 : 0}, {"金额", gift ? 1000 : 0},
                                {"库存数", 1200}}, 1);
    for (int c = 0; c < msf->cols(); ++c)
        msf->setColAlignment(c, c >= 1 && c <= 3 ? platform::flexAlignLeftTop : platform::flexAlignRightTop);
    msf->setRows(2);
    msf->setRow(1);
}

void frmjjcd::lock_all()
{
    for (QWidget* w : std::initializer_list<QWidget*>{txtbz, txtrq, cmbck}) w->setEnabled(false);
    partner.lock();
}

void frmjjcd::msf_load(qint64 djbh)
{
    msf_init();
    txtdjbh->setText(djbh_text(djbh));
    // A missing price or amount stays blank, so it can be told from a stored zero.
    auto money = [](const dao::Value& v) { return v.isNull() ? QString() : platform::formatNumber(v.toMoney(), g_dj_xsd); };
    dao::guarded(dao::Reads, [&] {
        dao::Database db = openMain();
        dao::Recordset rs = open_doc_lines(db, table(), djbh);
        if (rs.eof()) return;
        // In DAO the record count is complete only after the last record has been visited, and it
        // sizes the grid below.
        rs.moveLast();
        rs.moveFirst();
        txtrq->setText(long_date_text(rs.field(QStringLiteral("日期")).toDate()));
        txtzdr->setText(rs.field(QStringLiteral("工号")).toString());
        txtbz->setText(rs.field(QStringLiteral("备注")).toString());
        lbmain->setText(rs.field(QStringLiteral("单据类型")).toString());
        cmbck->setCurrentText(rs.field(QStringLiteral("仓库")).toString());
        // Saved now because the loop ends past the last record, where fields can no longer be
        // read.
        const QString kind = rs.field(QStringLiteral("单位类型")).toString();
        const QString code = rs.field(QStringLiteral("单位编号")).toString();
        // Heading, lines and a blank row at the end: 3 lines give 5 rows, with rows 1 to 3 filled.
        msf->setRows(rs.recordCount() + 2);
        for (int i = 1; !rs.eof(); ++i, rs.moveNext()) {
            const QString goods = rs.field(QStringLiteral("商品编号")).toString();
            if (doc_line_goods_missing(rs)) return;
            const dao::Money q = rs.field(QStringLiteral("数量")).toMoney();
            const QStringList cells{QString::number(i), goods, rs.field(QStringLiteral("商品名称")).toString(),
                                    rs.field(QStringLiteral("规格型号")).toString(),
                                    rs.field(QStringLiteral("单位1")).toString(), dwsl_text(q),
                                    money(rs.field(QStringLiteral("单价"))), money(rs.field(QStringLiteral("金额"))),
                                    QString()};
            for (int c = 0; c < cells.size(); ++c) msf->setTextMatrix(i, c, cells[c]);
            // Negative quantities are shown on red; column 0, the serial number, keeps its own
            // colour.
            const QColor back = q < dao::Money() ? QColor(255, 128, 128) : QColor(255, 255, 255);
            for (int c = 1; c < cells.size(); ++c) msf->setCellBackColor(i, c, back);
            // The totals come with each record and are not added up here; later rows simply write
            // them again.
            txthjsl->setText(dwsl_text(rs.field(QStringLiteral("合计数量")).toMoney()));
            if (txthjje) txthjje->setText(dwsl_text(rs.field(QStringLiteral("合计金额")).toMoney()));
        }
        platform::doEvents();
        partner.show(kind, code);
    });
}

void frmjjcd::cmdprn_Click()
{
    platform::doEvents();
    frmprn f;
    const QString gap(5, ' ');
    f.get_data(msf, PrnColumns::EveryVisible, lbmain->text(),
               QStringLiteral("开单日期：") + txtrq->text() + gap + QStringLiteral("单据编号：") + txtdjbh->text() + gap +
                   QStringLiteral("单位名称：") + partner.cmbdwmc->currentText(),
               QString());
    ui::showModal(&f);
}

void frmjjcd::resizeEvent(QResizeEvent* e)
{
    ChildWindow::resizeEvent(e);
    if (!msf) return;
    const int w = platform::pixelsToTwips(width()), h = platform::pixelsToTwips(height());
    platform::placeAt(msf, 0, kGridTop, std::max(0, w - 150), std::abs(h - kGridTop - 500));
}

void frmjjcd::showEvent(QShowEvent* e)
{
    ChildWindow::showEvent(e);
    // Maximised at the first show only, so a size the user picks later survives hiding and
    // showing.
    if (shown_) return;
    shown_ = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->showMaximized();
}
