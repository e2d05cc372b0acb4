/*
 * Keeps the partner table in one shared cached list and answers code, name and in-use queries from
 * it. wldw_spec maps table columns to Wldw members, and g_wldwxx receives it along with the load
 * function, so loading and saving share one mapping. The two combo box checks both run through
 * checkPair, which fills the opposite box or clears it and warns. The confirm functions hand a
 * typed partner to the shared list helpers with the name and code members to match on.
 */
#include "data/lists_wldw.h"
#include "data/lists_table.h"
#include "platform/ui/prompt.h"
#include "platform/window/alive.h"
#include <QComboBox>

static const lists::TableSpec<Wldw>& wldw_spec()
{
    // Built on the first call, so the global list below can hold a pointer to this function
    // without depending on the order in which globals are initialised.
    static const lists::TableSpec<Wldw> s = [] {
        lists::TableSpec<Wldw> s;
        s.table = QStringLiteral("往来单位信息");
        s.fields = {{QStringLiteral("往来单位"), &Wldw::mc},
                    {QStringLiteral("往来单位编号"), &Wldw::bh},
                    {QStringLiteral("往来单位联系人"), &Wldw::lxr},
                    {QStringLiteral("往来单位电话"), &Wldw::dh},
                    {QStringLiteral("往来单位手机"), &Wldw::sj},
                    {QStringLiteral("往来单位传真"), &Wldw::cz},
                    {QStringLiteral("往来单位email"), &Wldw::email},
                    {QStringLiteral("往来单位http"), &Wldw::wz},
                    {QStringLiteral("往来单位邮编"), &Wldw::yb},
                    {QStringLiteral("往来单位地址"), &Wldw::dz},
                    {QStringLiteral("往来单位税号"), &Wldw::sh},
                    {QStringLiteral("往来单位开户行1"), &Wldw::khh1},
                    {QStringLiteral("往来单位帐号1"), &Wldw::zh1},
                    {QStringLiteral("往来单位开户行2"), &Wldw::khh2},
                    {QStringLiteral("往来单位帐号2"), &Wldw::zh2},
                    {QStringLiteral("往来单位开户行3"), &Wldw::khh3},
                    {QStringLiteral("往来单位帐号3"), &Wldw::zh3},
                    {QStringLiteral("往来单位开户行4"), &Wldw::khh4},
                    {QStringLiteral("往来单位帐号4"), &Wldw::zh4},
                    {QStringLiteral("使用"), &Wldw::sy},
                    {QStringLiteral("支出"), &Wldw::zc},
                    {QStringLiteral("收入"), &Wldw::sr},
                    {QStringLiteral("类别"), &Wldw::lb},
                    {QStringLiteral("期初收入"), &Wldw::qcsr},
                    {QStringLiteral("期初支出"), &Wldw::qczc}};
        s.orderBy = QStringLiteral("[往来单位编号]");
        s.key = &Wldw::bh;
        // An entry with a code but no name fails this test, and so does one with a name but no
        // code.
        s.keep = [](const Wldw& e) { return !e.mc.isEmpty() && !e.bh.isEmpty(); };
        return s;
    }();
    return s;
}

lists::CachedList<Wldw> g_wldwxx(QStringLiteral("往来单位信息"), 2000, &load_wldwxx, &wldw_spec);

bool load_wldwxx() { return lists::loadTable(g_wldwxx); }
bool save_wldwxx() { return lists::saveTable(g_wldwxx); }

std::optional<int> check_wldw_sy(const QString& code)
{
    const int i = g_wldwxx.find(&Wldw::bh, code);
    // find gives 0 for no match, so 0 has to be caught before at() is called.
    if (!i) return std::nullopt;
    // Anything other than 1 is reported as 0; a stored 2 would read as not in use.
    return g_wldwxx.at(i).sy == 1 ? 1 : 0;
}

QString get_wldwmc(const QString& code) { return g_wldwxx.lookup(&Wldw::bh, &Wldw::mc, code); }
QString get_wldwbh(const QString& name) { return g_wldwxx.lookup(&Wldw::mc, &Wldw::bh, name); }
QString confirm_wldwbh(const QString& name, const QString& code)
{
    return lists::confirmTyped(g_wldwxx, &Wldw::mc, &Wldw::bh, name, code);
}
std::optional<lists::PartnerRow> confirm_wldw(const lists::TypedPartner& typed)
{
    return lists::confirmTypedRow(g_wldwxx, &Wldw::mc, &Wldw::bh, typed);
}

static void setBoxText(QComboBox* box, const QString& text)
{
    // An editable box accepts text that is not among its items. A fixed box can just select, and
    // findText gives -1 for no match, which leaves it with no selection.
    if (box->isEditable()) box->setEditText(text);
    else box->setCurrentIndex(box->findText(text));
}

// 按 from 框的文字在 key 字段里找，把找到的条目的 result 字段放进 to 框；找不到时清空 to 框并提示
static void checkPair(QComboBox* from, QComboBox* to, QString Wldw::*key, QString Wldw::*result)
{
    const QString text = from->currentText();
    // An empty box ends the check without a warning, and the other box keeps its content.
    if (text.isEmpty()) return;
    if (const int i = g_wldwxx.findTyped(key, text)) {
        setBoxText(to, g_wldwxx.at(i).*result);
        return;
    }
    // Cleared before the message appears, so the other box does not go on showing the previous
    // partner while the dialog is open.
    setBoxText(to, QString());
    // Has to exist before the message box, whose event loop may let the form be destroyed; the
    // focus call is made only if the box is still there.
    const platform::Alive alive(from);
    ui::msgbox(lists::notOnFileText(QStringLiteral("往来单位"), text), ui::vbOKOnly, QStringLiteral("提示"));
    if (alive) from->setFocus();
}

void check_wldwmc(QComboBox* nameBox, QComboBox* codeBox) { checkPair(nameBox, codeBox, &Wldw::mc, &Wldw::bh); }
// Both checks take the name box first; here the roles are swapped, so the code is what gets looked
// up and the name is what gets filled.
void check_wldwbh(QComboBox* nameBox, QComboBox* codeBox) { checkPair(codeBox, nameBox, &Wldw::bh, &Wldw::mc); }
