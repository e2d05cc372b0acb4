#include "query/source_doc.h"
#include "accounting/doc_open.h"
#include "documents/documents_windows.h"

namespace query {

SourceKind source_kind(const QString& remark)
{
    const qsizetype colon = remark.indexOf(QStringLiteral("："));
    if (colon < 0) return SourceKind::None;
    const QString word = remark.left(colon);
    if (word == QStringLiteral("批发单")) return SourceKind::Pfd;
    if (word == QStringLiteral("进货单")) return SourceKind::Jhd;
    if (word == QStringLiteral("记帐凭证")) return SourceKind::Jzpz;
    if (word == QStringLiteral("费用支出")) return SourceKind::Fyzc;
    if (word == QStringLiteral("其它收入")) return SourceKind::Qtsr;
    return SourceKind::None;
}

void open_source(SourceKind kind, long number, const QString& gh)
{
    switch (kind) {
    case SourceKind::None:
        return;
    case SourceKind::Pfd:
        show_pfd(number, gh);
        return;
    case SourceKind::Jhd:
        show_jhd(number, gh);
        return;
    case SourceKind::Jzpz:
        open_money_doc(MoneyDoc::Jzpz, DocOpen::View, int(number), gh);
        return;
    case SourceKind::Fyzc:
        open_money_doc(MoneyDoc::Fyzc, DocOpen::View, int(number), gh);
        return;
    case SourceKind::Qtsr:
        open_money_doc(MoneyDoc::Qtsr, DocOpen::View, int(number), gh);
        return;
    }
}

} // namespace query
