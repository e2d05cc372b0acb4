// 客户页与供应商页（一对双胞胎）：一个客户（供应商）的资料（取自内存里的列表），与有它的客户价
// （供应商价）的每个商品，旁边是商品的零售价、批发价与进货价。结果里不止一个客户时不列
#include "common/combo.h"
#include "common/numbers.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_lb.h"
#include "data/lookups.h"
#include "dialogs/frmgetgys.h"
#include "dialogs/frmgetkh.h"
#include "dialogs/frmgetsp.h"
#include "dialogs/frmsplb.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "query/frmfind.h"
#include "query/query_tab.h"
#include "query/tabs.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <vector>

namespace query {

namespace {

using report::Column;

// 资料框：名称、标题、单位（没有为空）、开户行（下拉框，列表空着）、列表第 i 条的值
struct DataBox {
    const char* name;
    const char* caption;
    // Must be an empty string when there is no unit, not null, because build() dereferences it to
    // test for one.
    const char* unit;
    // True makes build() create a combo box instead of a line edit; box_text() and show_partner()
    // tell the two apart by the widget's type.
    bool bank;
    // A plain function pointer, so the lambdas in the tables cannot capture anything.
    // show_partner() calls it with positions above 0 only.
    QString (*value)(int i);
};

// An empty serial stays empty instead of being turned into a number; other text is cut to its
// leading number and formatted like a document number.
QString serial_text(const QString& stored)
{
    return stored.isEmpty() ? QString() : djbh_text(qint64(platform::leadingNumber(stored)));
}

// 前四个框是打印的副标题：名称、编号、联系人、电话
const std::vector<DataBox> kCustomerBoxes{
    {"txtkhkhmc", "客户名称：", "", false, [](int i) { return g_kh_mc(i); }},
    {"txtkhkhbh", "客户编号：", "", false, [](int i) { return g_kh_bh(i); }},
    {"txtkhlxr", "联系人：", "", false, [](int i) { return g_kh_lxr(i); }},
    {"txtkhdh", "电  话：", "", false, [](int i) { return g_kh_dh(i); }},
    {"txtkhsj", "手  机：", "", false, [](int i) { return g_kh_sj(i); }},
    {"txtkhcz", "传  真：", "", false, [](int i) { return g_kh_cz(i); }},
    {"txtkhemail", "E_mail：", "", false, [](int i) { return g_kh_email(i); }},
    {"txtkhhttp", "Http：//", "", false, [](int i) { return g_kh_wz(i); }},
    {"txtkhyb", "邮  编：", "", false, [](int i) { return g_kh_yb(i); }},
    {"txtkhsh", "税  号：", "", false, [](int i) { return g_kh_sh(i); }},
    {"txtkhdz", "地  址：", "", false, [](int i) { return g_kh_dz(i); }},
    {"txtkhywy", "业务员：", "", false, [](int i) { return g_kh_ywy(i); }},
    {"cmbkhkhh1", "开户行：", "", true, [](int i) { return g_kh_khh1(i); }},
    {"txtkhzh1", "帐号：", "", false, [](int i) { return g_kh_zh1(i); }},
    {"cmbkhkhh2", "开户行：", "", true, [](int i) { return g_kh_khh2(i); }},
    {"txtkhzh2", "帐号：", "", false, [](int i) { return g_kh_zh2(i); }},
    {"cmbkhkhh3", "开户行：", "", true, [](int i) { return g_kh_khh3(i); }},
    {"txtkhzh3", "帐号：", "", false, [](int i) { return g_kh_zh3(i); }},
    {"cmbkhkhh4", "开户行：", "", true, [](int i) { return g_kh_khh4(i); }},
    {"txtkhzh4", "帐号：", "", false, [](int i) { return g_kh_zh4(i); }},
    {"txtkhqkqx", "欠款期限：", "天", false, [](int i) { return QString::number(g_kh_qkqx(i)); }},
    {"txtkhqksx", "欠款上限：", "元", false, [](int i) { return report::money_text(g_kh_qksx(i)); }},
    {"txtkhzje", "总金额：", "", false, [](int i) { return report::money_text(g_kh_zje(i)); }},
    {"txtkhyszk", "应收帐款：", "", false,
     [](int i) { return report::money_text(g_kh_zje(i) - g_kh_zsk(i) - g_kh_zqlje(i)); }},
    {"txtkhzsk", "总收款：", "", false, [](int i) { return report::money_text(g_kh_zsk(i)); }},
    {"txtkhwfpk", "未分配单据款：", "", false, [](int i) { return report::money_text(g_kh_wfpk(i)); }},
    {"txtkhzqlje", "总去零金额：", "", false, [](int i) { return report::money_text(g_kh_zqlje(i)); }},
    {"txtkhlsh", "客户流水号：", "", false, [](int i) { return serial_text(g_kh_lsh(i)); }},
};

// The order carries meaning: print_subtitle() reads the first four entries, and build() lays
// entries out in pairs, even index left and odd index right. An insertion in the middle would
// separate the banks from their account numbers. 应付帐款 is computed, not stored: a total of 1000
// with 600 paid and 5 rounded off shows 395.
const std::vector<DataBox> kSupplierBoxes{
    {"txtgysgysmc", "供应商名称：", "", false, [](int i) { return g_gys_mc(i); }},
    {"txtgysgysbh", "供应商编号：", "", false, [](int i) { return g_gys_bh(i); }},
    {"txtgyslxr", "联系人：", "", false, [](int i) { return g_gys_lxr(i); }},
    {"txtgysdh", "电  话：", "", false, [](int i) { return g_gys_dh(i); }},
    {"txtgyssj", "手  机：", "", false, [](int i) { return g_gys_sj(i); }},
    {"txtgyscz", "传  真：", "", false, [](int i) { return g_gys_cz(i); }},
    {"txtgysemail", "E_mail：", "", false, [](int i) { return g_gys_email(i); }},
    {"txtgyshttp", "Http：//", "", false, [](int i) { return g_gys_wz(i); }},
    {"txtgysyb", "邮  编：", "", false, [](int i) { return g_gys_yb(i); }},
    {"txtgyssh", "税  号：", "", false, [](int i) { return g_gys_sh(i); }},
    {"txtgysdz", "地  址：", "", false, [](int i) { return g_gys_dz(i); }},
    {"txtgysfkqx", "付款期限：", "天", false, [](int i) { return QString::number(g_gys_fkqx(i)); }},
    {"cmbgyskhh1", "开户行：", "", true, [](int i) { return g_gys_khh1(i); }},
    {"txtgyszh1", "帐号：", "", false, [](int i) { return g_gys_zh1(i); }},
    {"cmbgyskhh2", "开户行：", "", true, [](int i) { return g_gys_khh2(i); }},
    {"txtgyszh2", "帐号：", "", false, [](int i) { return g_gys_zh2(i); }},
    {"txtgyszje", "总金额：", "", false, [](int i) { return report::money_text(g_gys_zje(i)); }},
    {"txtgysyfzk", "应付帐款：", "", false,
     [](int i) { return report::money_text(g_gys_zje(i) - g_gys_zfk(i) - g_gys_zqlje(i)); }},
    {"txtgyszfk", "总付款：", "", false, [](int i) { return report::money_text(g_gys_zfk(i)); }},
    {"txtgyswfpk", "未分配单据款：", "", false, [](int i) { return report::money_text(g_gys_wfpk(i)); }},
    {"txtgyszqlje", "总去零金额：", "", false, [](int i) { return report::money_text(g_gys_zqlje(i)); }},
    {"txtgyslsh", "供应商流水号：", "", false, [](int i) { return serial_text(g_gys_lsh(i)); }},
};

// 一边的表与页上的名称
struct GoodsSide {
    // Goes into the control name patterns of n(), so changing it renames nearly all controls of
    // the page outside the data boxes.
    const char* p;              // 控件名里的 kh、gys
    const char* table;          // kv批发单价、kv进货单价
    // Inserted into the SQL text as a column name, like table above; both come from the constants
    // below and never from user input.
    const char* partner;        // 客户编号、供应商编号
    const char* who;            // 客户、供应商
    // Turns the name typed or chosen in the partner box into a code; used for the filter and for
    // the fallback in statement().
    QString (*code)(const QString&);
    // Gives the position of a code in the in-memory list; show_partner() takes 0 or less as not
    // found.
    int (*find)(const QString& code);
    // Refers to one of the two tables above without copying it, so indexes into it and into boxes_
    // have to agree.
    const std::vector<DataBox>& boxes;
};

const GoodsSide kSales{"kh", "kv批发单价", "客户编号", "客户", get_khbh,
                       [](const QString& c) { return g_khxx.find(&Kh::bh, c); }, kCustomerBoxes};
const GoodsSide kPurchase{"gys", "kv进货单价", "供应商编号", "供应商", get_gysbh,
                          [](const QString& c) { return g_gysxx.find(&Gys::bh, c); }, kSupplierBoxes};

// Returns a reference to a constant that lives as long as the program, which lets the page keep it
// as a member.
const GoodsSide& side_of(Side s) { return s == Side::Sales ? kSales : kPurchase; }

// Shows one partner's data beside the goods that have a price for that partner, for customers or
// suppliers depending on side_. statement() notes the code of the chosen name, fill() checks that
// the result belongs to a single partner and replaces the code with the one found, and
// after_find() loads the data boxes from the in-memory list. code_ and mixed_ carry the outcome
// between these steps, so statement() has to set them first.
class TabPartnerGoods : public Tab {
public:
    // side_of(side) is called again for the base class because bases are constructed before
    // members, so d_ does not exist yet at that point.
    TabPartnerGoods(frmfind* w, Side side)
        : Tab(w, QString::fromUtf8(side_of(side).who), QString::fromUtf8(side_of(side).who) + QStringLiteral("商品信息查询")),
          side_(side), d_(side_of(side))
    {
    }

protected:
    bool sales() const { return side_ == Side::Sales; }
    QString who() const { return QString::fromUtf8(d_.who); }
    // arg() replaces every %1 in the pattern: with kh, cmdget%1_%1 becomes cmdgetkh_kh. The result
    // is a temporary, so a constData() pointer taken from it is valid only until the end of the
    // calling statement.
    QByteArray n(const char* pattern) const { return QString::fromLatin1(pattern).arg(QLatin1String(d_.p)).toLatin1(); }

    void build() override
    {
        cmbpartner_ = combo(n("cmb%1%1").constData(), sales() ? QStringLiteral("客  户：") : QStringLiteral("供应商："), 1200,
                            150, 2400, true, 1100);
        auto* getPartner = picker(n("cmdget%1_%1").constData(), 3630, 150);
        cmblb_ = combo(n("cmb%1lb").constData(), QStringLiteral("商品类别："), 1200, 540, 2400, true, 1100);
        auto* getLb = picker(n("cmdgetsplb_%1").constData(), 3630, 540);
        txtspbh_ = box(n("txt%1spbh").constData(), QStringLiteral("商品编号："), 5100, 150, 1700);
        auto* getSp = picker(n("cmdgetspbh_%1").constData(), 6830, 150);
        txtspmc_ = box(n("txt%1spmc").constData(), QStringLiteral("商品名称："), 5100, 540, 2060);
        cmdfind = button(n("cmd%1find").constData(), QStringLiteral("查 询"), 7700, 150, 1300);
        auto* cmdspxq = button(n("cmd%1spxq").constData(), QStringLiteral("商品详情"), 7700, 540, 1300);
        cmdprn = button(n("cmd%1prn").constData(), QStringLiteral("打印、导出为文件"), 9150, 150, 1800);

        label(who() + QStringLiteral("资料："), 90, 1000, 2000);
        const int pitch = 330, top = 1300;
        for (size_t k = 0; k < d_.boxes.size(); ++k) {
            const DataBox& b = d_.boxes[k];
            // Two boxes share a line. For k = 20 on the customer page, left is 1290 and y is 1300
            // + 10 * 330 = 4600.
            const int left = k % 2 == 0 ? 1290 : 4300, y = top + int(k / 2) * pitch;
            // A box with a unit is 300 narrower to make room for it: at left 1290 the box ends at
            // 2740 and the unit starts at 2770.
            const int width = *b.unit ? 1450 : 1750;
            QWidget* e;
            if (b.bank) {
                // The caption is a separate label here, 1200 wide and starting 1200 before the
                // combo box, so that it ends where the box begins.
                label(QString::fromUtf8(b.caption), left - 1200, y, 1200);
                e = combo(b.name, QString(), left, y, width, true);
            } else {
                e = box(b.name, QString::fromUtf8(b.caption), left, y, width, 1200);
            }
            if (*b.unit) label(QString::fromUtf8(b.unit), left + width + 30, y, 300);
            // Appended once per entry of d_.boxes, so boxes_[k] is the widget for d_.boxes[k];
            // show_partner() and print_subtitle() rely on that.
            boxes_.push_back(e);
        }
        const int gridLeft = sales() ? 6165 : 6300;
        label(who() + (sales() ? QStringLiteral("所购商品及价格：") : QStringLiteral("商品及价格：")), gridLeft, 1000, 3000);
        place_grid(n("msf%1sp").constData(), top, gridLeft);

        bind_cmb_auto(cmbpartner_);
        bind_cmb_auto(cmblb_);
        const QString context = who() + QStringLiteral("查询");
        connect(getPartner, &QToolButton::clicked, this, [this, context] {
            if (sales()) frmgetkh::pick(w, context);
            else frmgetgys::pick(w, context);
        });
        connect(getLb, &QToolButton::clicked, this, [this, context] { frmsplb::pick(w, context); });
        // Used by the picker button and by a double click on the code box alike.
        auto pickGoods = [this, context] { frmgetsp::pick(w, context); };
        connect(getSp, &QToolButton::clicked, this, pickGoods);
        on_double_click(txtspbh_, pickGoods);
        connect(cmdspxq, &QPushButton::clicked, this, [this] { detail(); });
    }

    report::Columns columns() const override
    {
        report::Columns c{Column::text(QStringLiteral("商品编号"), 1200)};
        // The sales side has one column more, 11 against 10, and row() makes the same distinction
        // at the same place. 商品编号 stays in column 0 on both sides, which detail() needs.
        if (sales()) c << Column::text(QStringLiteral("客户商品编号"), 1300);
        c << Column::text(QStringLiteral("商品名称"), 3000) << Column::text(QStringLiteral("规格型号"), 1200)
          << Column::text(QStringLiteral("类别"), 1200) << Column::money(who() + QStringLiteral("价"), 1000, false);
        // Same order as the q_ fields in row(): retail price, three wholesale prices, purchase
        // price.
        for (const char* t : {"零售价", "批发价", "批发价2", "批发价3", "进货价"})
            c << Column::money(QString::fromUtf8(t), 1000, false);
        return c;
    }
    QString none_message() const override { return {}; }

    void reset() override
    {
        // The choices are taken anew from the in-memory lists, so a reset also picks up partners
        // and categories changed since the last one.
        if (sales()) refill(cmbpartner_, g_khxx.count(), g_kh_mc);
        else refill(cmbpartner_, g_gysxx.count(), g_gys_mc);
        refill(cmblb_, g_splb.count(), g_splb_mc);
        txtspbh_->clear();
        txtspmc_->clear();
        // Position 0 stands for no partner and empties the data boxes.
        show_partner(0);
    }

    std::optional<Statement> statement() override
    {
        const QString name = cmbpartner_->currentText();
        // Kept for a search without rows, where the result cannot supply a code; an empty name is
        // not looked up and gives an empty code.
        code_ = name.isEmpty() ? QString() : d_.code(name);
        // Cleared here and not in fill(), so that a mixed result from an earlier search cannot
        // stop after_find() in this one.
        mixed_ = false;
        return partner_goods_statement(side_, {.partner = name, .lb = cmblb_->currentText(),
                                               .spbh = txtspbh_->text(), .spmc = txtspmc_->text()});
    }

    // 先看结果是不是只有一个客户（编号按原样比较，大小写也算），是时才列
    void fill(report::FillRun& run, dao::Recordset& rs) override
    {
        // Reads the current record before any eof test, so the recordset must hold at least one
        // row and stand on it.
        const QString first = rs.field(QStringLiteral("p_partner")).toString();
        for (; !rs.eof(); rs.moveNext()) {
            if (rs.field(QStringLiteral("p_partner")).toString() != first) {
                // Tells after_find() to leave the data boxes as they are. Codes K01 and k01 in one
                // result are enough to get here.
                mixed_ = true;
                ui::msgbox(QStringLiteral("不能唯一确认单一%1，请增加查询条件。").arg(who()), ui::vbOKOnly,
                           QStringLiteral("提示"));
                // Leaves before the base class is called, so a mixed result adds no rows to the
                // grid.
                return;
            }
        }
        // The code from the rows replaces the one derived from the name, so the data boxes belong
        // to the partner actually listed, also when no name was entered.
        code_ = first;
        // The check ran to the end of the recordset; without going back, the base class would find
        // no rows left to list.
        rs.moveFirst();
        Tab::fill(run, rs);
    }

    std::optional<report::Row> row(const dao::Recordset& rs) override
    {
        auto text = [&](const char* field) { return rs.field(QString::fromUtf8(field)).toString(); };
        report::Row r;
        r.text(text("p_商品编号"));
        if (sales()) r.text(text("p_客户商品编号"));
        // The goods record holds a category code, which is translated into the category name for
        // display.
        r.text(text("g_商品名称")).text(text("g_规格型号")).text(get_splbmc(text("g_类别")));
        // Six prices in column order: the partner's own price first, then those of the goods. The
        // q_ fields are null when the goods have no 商品数量 record.
        for (const char* f : {"p_单价", "q_零售价1", "q_批发价1", "q_批发价2", "q_批发价3", "q_进货价1"})
            r.money(stored_money(rs.field(QString::fromUtf8(f))));
        return r;
    }

    // 资料框：结果里的客户（没有结果时为框里名称的客户）；列表里没有时清空
    void after_find() override
    {
        // With several partners there is none to show, so the boxes keep their earlier content.
        if (mixed_) return;
        // An empty code goes straight to 0 and clears the boxes, without searching the list for an
        // empty code.
        show_partner(code_.isEmpty() ? 0 : d_.find(code_));
    }

    QString print_subtitle() const override
    {
        QStringList parts;
        const QStringList titles{who() + QStringLiteral("名称:"), QStringLiteral("编号:"), QStringLiteral("联系人:"),
                                 QStringLiteral("电话:")};
        // Takes the text from the boxes on screen and not from the list, so the printout carries
        // what the boxes show at that moment. The four titles match the first four entries of both
        // box tables.
        for (int k = 0; k < 4; ++k) parts << titles[k] + box_text(boxes_[size_t(k)]);
        return parts.join(QStringLiteral("     "));
    }

private:
    static QString box_text(const QWidget* e)
    {
        if (auto* l = qobject_cast<const QLineEdit*>(e)) return l->text();
        // The cast holds because build() puts only line edits and combo boxes into boxes_; another
        // kind of widget would need its own branch here and in show_partner().
        return static_cast<const QComboBox*>(e)->currentText();
    }

    void show_partner(int i)
    {
        for (size_t k = 0; k < boxes_.size(); ++k) {
            // The accessor is not called for 0 or a negative position; the box gets an empty text
            // instead, so nothing of the previous partner remains.
            const QString v = i > 0 ? d_.boxes[k].value(i) : QString();
            if (auto* l = qobject_cast<QLineEdit*>(boxes_[k])) l->setText(v);
            else static_cast<QComboBox*>(boxes_[k])->setEditText(v);
        }
    }

    void detail()
    {
        // While a search is still filling the grid, its rows are changing, so the button does
        // nothing.
        if (w->filling()) return;
        const int r = msf->row();
        // Row 0 is the heading; the upper bound covers a current row that is no longer in the
        // grid.
        if (r < 1 || r >= msf->rows()) return;
        msf->setCol(0);
        open_goods(msf->textMatrix(r, 0));
    }

    const Side side_;
    const GoodsSide& d_;
    QComboBox *cmbpartner_, *cmblb_;
    QLineEdit *txtspbh_, *txtspmc_;
    // One widget per entry of d_.boxes, in the same order.
    std::vector<QWidget*> boxes_;
    // Partner code behind the data boxes: first from the entered name, then from the result if it
    // has rows.
    QString code_;
    // True when the last result held more than one partner code.
    bool mixed_ = false;
};

} // namespace

// Builds the price list query for one side. The two sides differ in the price table, the partner
// column and the extra customer goods code; the remaining SQL is shared, so an edit here affects
// both pages.
Statement partner_goods_statement(Side side, const PartnerGoodsFilter& flt)
{
    const GoodsSide& d = side_of(side);
    const QString partner = QStringLiteral("p.[%1]").arg(QString::fromUtf8(d.partner));
    Statement s;
    // Placeholder 1 is the partner column, 2 the extra column for sales (nothing for purchases), 3
    // the price table. The inner JOIN drops prices whose goods record is gone, while the LEFT JOIN
    // keeps goods without a quantity record. The p_, g_ and q_ aliases are the names fill() and
    // row() read.
    s.sql = QStringLiteral("SELECT p.[商品编号] AS [p_商品编号], %1 AS [p_partner], p.[单价] AS [p_单价]%2, "
                           "g.[商品名称] AS [g_商品名称], g.[规格型号] AS [g_规格型号], g.[类别] AS [g_类别], "
                           "q.[零售价1] AS [q_零售价1], q.[批发价1] AS [q_批发价1], q.[批发价2] AS [q_批发价2], "
                           "q.[批发价3] AS [q_批发价3], q.[进货价1] AS [q_进货价1] "
                           "FROM [%3] p JOIN [商品信息] g ON g.[商品编号]=p.[商品编号] "
                           "LEFT JOIN [商品数量] q ON q.[商品编号]=p.[商品编号]")
                .arg(partner, side == Side::Sales ? QStringLiteral(", p.[客户商品编号] AS [p_客户商品编号]") : QString(),
                     QString::fromUtf8(d.table));
    s.where_code(partner, flt.partner, d.code);
    // 名称的条件总在：没有名称的商品不列
    s.add(QStringLiteral(" AND g.[商品名称] LIKE ? ESCAPE '\\'"));
    // A lone % matches any name except null, since LIKE on null is never true. The value must be
    // pushed before the next condition adds its own parameter.
    s.params.push_back(flt.spmc.isEmpty() ? QStringLiteral("%") : jet_like(flt.spmc, true));
    s.and_like(QStringLiteral("g.[商品编号]"), flt.spbh, true)
        .and_category(QStringLiteral("g.[类别]"), flt.lb)
        .add(QStringLiteral(" ORDER BY p.[商品编号], p.[id]"));
    return s;
}

std::unique_ptr<Tab> make_tab_kh(frmfind* w) { return std::make_unique<TabPartnerGoods>(w, Side::Sales); }
std::unique_ptr<Tab> make_tab_gys(frmfind* w) { return std::make_unique<TabPartnerGoods>(w, Side::Purchase); }

} // namespace query
