#include "data/lists_lb.h"

namespace lists {

TableSpec<Lb> categorySpec(const QString& xm)
{
    TableSpec<Lb> s;
    s.table = QStringLiteral("类别");
    s.fields = {{QStringLiteral("类别"), &Lb::mc},
                {QStringLiteral("类别编号"), &Lb::bh},
                {QStringLiteral("类别使用"), &Lb::sy},
                {QStringLiteral("类别层次"), &Lb::cc}};
    s.orderBy = QStringLiteral("[id]");
    s.scopeField = QStringLiteral("项目");
    s.scopeValue = xm;
    s.key = &Lb::bh;
    s.depth = &Lb::cc;
    return s;
}

int markUsed(CachedList<Lb>& list, const QString& code, bool (*save)())
{
    const int i = list.find(&Lb::bh, code);
    if (!i) return 0;
    list.edit(i).sy = 1;
    save();
    return 1;
}

} // namespace lists

static const lists::TableSpec<Lb>& splbSpec()
{
    static const auto s = lists::categorySpec(QStringLiteral("商品"));
    return s;
}
static const lists::TableSpec<Lb>& khlbSpec()
{
    static const auto s = lists::categorySpec(QStringLiteral("客户"));
    return s;
}
static const lists::TableSpec<Lb>& gyslbSpec()
{
    static const auto s = lists::categorySpec(QStringLiteral("供应商"));
    return s;
}

lists::CachedList<Lb> g_splb(QStringLiteral("商品类别"), 50000, &load_splb, &splbSpec);
lists::CachedList<Lb> g_khlb(QStringLiteral("客户类别"), 50000, &load_khlb, &khlbSpec);
lists::CachedList<Lb> g_gyslb(QStringLiteral("供应商类别"), 50000, &load_gyslb, &gyslbSpec);

bool load_splb() { return lists::loadTable(g_splb); }
bool load_khlb() { return lists::loadTable(g_khlb); }
bool load_gyslb() { return lists::loadTable(g_gyslb); }
