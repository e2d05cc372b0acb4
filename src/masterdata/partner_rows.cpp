/*
 * Lists, for each of four tables, which columns a save writes and which entry members they come
 * from. Each function builds its RowSpec on first use and returns the same object from then on;
 * save_row and delete_row turn it into SQL. A column left out of the fields is not written by an
 * update, which is what protects running totals. The last two functions keep the in-use mark of a
 * partner category in step with such saves.
 */
#include "masterdata/partner_rows.h"
#include "data/lists_wldwlb.h"
#include "data/references.h"

namespace masterdata {

namespace {

// 客户与供应商共有的联系、开户行与税号字段：前缀 + 字段名
template <class E>
std::vector<RowField<E>> contactFields(const QString& p, QString E::*lxr, QString E::*dh, QString E::*sj,
                                       QString E::*cz, QString E::*email, QString E::*wz, QString E::*yb,
                                       QString E::*dz, QString E::*sh)
{
    return {{p + QStringLiteral("联系人"), lxr}, {p + QStringLiteral("电话"), dh}, {p + QStringLiteral("手机"), sj},
            {p + QStringLiteral("传真"), cz},   {p + QStringLiteral("email"), email}, {p + QStringLiteral("http"), wz},
            {p + QStringLiteral("邮编"), yb},   {p + QStringLiteral("地址"), dz},   {p + QStringLiteral("税号"), sh}};
}

// Appends the four bank and account pairs in place. The columns are numbered from 1 while k starts
// at 0, so k = 0 gives 开户行1 and 帐号1 after the prefix.
template <class E>
void addBanks(std::vector<RowField<E>>& f, const QString& p, QString E::*khh1, QString E::*zh1, QString E::*khh2,
              QString E::*zh2, QString E::*khh3, QString E::*zh3, QString E::*khh4, QString E::*zh4)
{
    QString E::*pairs[4][2] = {{khh1, zh1}, {khh2, zh2}, {khh3, zh3}, {khh4, zh4}};
    for (int k = 0; k < 4; ++k) {
        f.push_back({p + QStringLiteral("开户行%1").arg(k + 1), pairs[k][0]});
        f.push_back({p + QStringLiteral("帐号%1").arg(k + 1), pairs[k][1]});
    }
}

} // namespace

const RowSpec<Kh>& kh_rows()
{
    // The lambda runs once, when the static is initialised, because the field list is put together
    // in steps. Callers may keep the reference, as the object lives until the program ends.
    static const RowSpec<Kh> s = [] {
        const QString p = QStringLiteral("客户");
        RowSpec<Kh> r{.table = QStringLiteral("客户信息"), .keyColumn = QStringLiteral("客户编号"), .key = &Kh::bh,
                      .nameColumn = p, .name = &Kh::mc};
        // The name is a written field but 客户编号 is not, so an update cannot renumber a customer.
        // The name column is called 客户, the same word as the prefix, which is why p serves for
        // both.
        r.fields = {{p, &Kh::mc}};
        for (auto& f : contactFields<Kh>(p, &Kh::lxr, &Kh::dh, &Kh::sj, &Kh::cz, &Kh::email, &Kh::wz, &Kh::yb, &Kh::dz,
                                         &Kh::sh))
            r.fields.push_back(f);
        r.fields.push_back({QStringLiteral("客户业务员"), &Kh::ywy});
        addBanks<Kh>(r.fields, p, &Kh::khh1, &Kh::zh1, &Kh::khh2, &Kh::zh2, &Kh::khh3, &Kh::zh3, &Kh::khh4, &Kh::zh4);
        r.fields.push_back({QStringLiteral("欠款期限"), &Kh::qkqx});
        // The pointer's type picks the alternative in RowField, and with it the type of the bound
        // value; a new field needs no conversion code if its member is a QString, int or Money.
        r.fields.push_back({QStringLiteral("欠款上限"), &Kh::qksx});
        r.fields.push_back({QStringLiteral("类别"), &Kh::lb});
        r.reload = load_khxx;
        return r;
    }();
    return s;
}

const RowSpec<Gys>& gys_rows()
{
    static const RowSpec<Gys> s = [] {
        const QString p = QStringLiteral("供应商");
        // Here too the code column is the row key only and is not among the fields. With no
        // keyMayGoIf or nameMayGoIf set, an update is limited by the key and the duplicate check
        // alone.
        RowSpec<Gys> r{.table = QStringLiteral("供应商信息"), .keyColumn = QStringLiteral("供应商编号"),
                       .key = &Gys::bh, .nameColumn = p, .name = &Gys::mc};
        r.fields = {{p, &Gys::mc}};
        for (auto& f : contactFields<Gys>(p, &Gys::lxr, &Gys::dh, &Gys::sj, &Gys::cz, &Gys::email, &Gys::wz, &Gys::yb,
                                          &Gys::dz, &Gys::sh))
            r.fields.push_back(f);
        addBanks<Gys>(r.fields, p, &Gys::khh1, &Gys::zh1, &Gys::khh2, &Gys::zh2, &Gys::khh3, &Gys::zh3, &Gys::khh4,
                      &Gys::zh4);
        r.fields.push_back({QStringLiteral("付款期限"), &Gys::fkqx});
        r.fields.push_back({QStringLiteral("类别"), &Gys::lb});
        r.reload = load_gysxx;
        return r;
    }();
    return s;
}

const RowSpec<Wldw>& wldw_rows()
{
    static const RowSpec<Wldw> s = [] {
        const QString p = QStringLiteral("往来单位");
        RowSpec<Wldw> r{.table = QStringLiteral("往来单位信息"), .keyColumn = QStringLiteral("往来单位编号"),
                        .key = &Wldw::bh, .nameColumn = p, .name = &Wldw::mc};
        // Unlike the two tables above, the code is itself a field, so a save can renumber the row.
        // That is why this spec has a keyMayGoIf: save_row adds it when the code changes, and
        // delete_row adds it to every deletion.
        r.fields = {{p, &Wldw::mc}, {QStringLiteral("往来单位编号"), &Wldw::bh}};
        for (auto& f : contactFields<Wldw>(p, &Wldw::lxr, &Wldw::dh, &Wldw::sj, &Wldw::cz, &Wldw::email, &Wldw::wz,
                                           &Wldw::yb, &Wldw::dz, &Wldw::sh))
            r.fields.push_back(f);
        addBanks<Wldw>(r.fields, p, &Wldw::khh1, &Wldw::zh1, &Wldw::khh2, &Wldw::zh2, &Wldw::khh3, &Wldw::zh3,
                       &Wldw::khh4, &Wldw::zh4);
        r.fields.push_back({QStringLiteral("类别"), &Wldw::lb});
        // 在用：使用标记、收入支出与期初，或收付款、费用、其它收入、凭证里有它（标记可能已被重设为 0）
        r.keyMayGoIf = QStringLiteral("IFNULL([使用],0)<>1 AND IFNULL([收入],0)=0 AND IFNULL([支出],0)=0 AND "
                                      "IFNULL([期初收入],0)=0 AND IFNULL([期初支出],0)=0 AND NOT ") +
                       refs::referenced(refs::wldw_sources(), QStringLiteral("[往来单位信息].[往来单位编号]"));
        // Used by an insert only. An update leaves these columns alone, so amounts booked since
        // the entry was loaded survive.
        r.initial = {{QStringLiteral("使用"), 0},     {QStringLiteral("收入"), 0.0},     {QStringLiteral("支出"), 0.0},
                     {QStringLiteral("期初收入"), 0.0}, {QStringLiteral("期初支出"), 0.0}};
        r.reload = load_wldwxx;
        return r;
    }();
    return s;
}

const RowSpec<Yhzh>& yhzh_rows()
{
    // Designated initialisers must follow the order of the members in RowSpec. IFNULL matters in
    // the balance condition: a NULL compared with 0 is not true in SQL, so an account without an
    // amount could otherwise be neither deleted nor renumbered. The name has its own condition
    // because other tables refer to an account by name, so an account with a zero balance can be
    // renumbered yet still be refused a new name.
    static const RowSpec<Yhzh> s{.table = QStringLiteral("银行帐户"),
                                 .keyColumn = QStringLiteral("编号"),
                                 .key = &Yhzh::bh,
                                 .nameColumn = QStringLiteral("名称"),
                                 .name = &Yhzh::mc,
                                 .fields = {{QStringLiteral("编号"), &Yhzh::bh},
                                            {QStringLiteral("名称"), &Yhzh::mc},
                                            {QStringLiteral("备注"), &Yhzh::bz},
                                            {QStringLiteral("默认收款帐户"), &Yhzh::mrsk},
                                            {QStringLiteral("默认付款帐户"), &Yhzh::mrfk}},
                                 .initial = {{QStringLiteral("金额"), 0.0}},
                                 .keyMayGoIf = QStringLiteral("IFNULL([金额],0)=0"),
                                 .nameMayGoIf = QStringLiteral("NOT ") +
                                                refs::referenced(refs::yhzh_sources(), QStringLiteral("[银行帐户].[名称]")),
                                 .reload = load_yhzh};
    return s;
}

// Takes the caller's db so that the mark is committed or rolled back together with the row that
// uses the category. Its shape suits the also callback of save_row, with the code captured in a
// lambda.
void mark_wldwlb_used(dao::Database& db, const QString& code)
{
    if (code.isEmpty()) return;
    // The category code alone is not enough to pick the row; the 项目 condition keeps the mark away
    // from a category of another kind with the same code.
    db.execute(QStringLiteral("UPDATE [类别] SET [类别使用]=1 WHERE [项目]='往来单位' AND [类别编号]=?"), {code});
}

void note_wldwlb_used(const QString& code)
{
    // Reads the table again, so it belongs after the commit and not inside the callback. A code
    // that is not in the cached list causes no reload.
    if (!code.isEmpty() && g_wldwlb.find(&Lb::bh, code)) load_wldwlb();
}

} // namespace masterdata
