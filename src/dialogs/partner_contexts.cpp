/*
 * Builds the PickTarget rows that partner pickers have in common. The fields filled here later
 * steer the presearch, write-back, focus and follow-up call in pickcontext.cpp, and an empty field
 * switches its step off. The functions build on each other: document_contexts and
 * record_window_context both start from pair_context.
 */
#include "dialogs/partner_contexts.h"

namespace dialogs {

PickTarget frmfind_name_context(const QString& context, const QString& box)
{
    return {.context = context,
            .window = QStringLiteral("frmfind"),
            .nameBox = box,
            .presearch = box,
            .presearchByName = true,
            .focus = box};
}

PickTarget pair_context(const QString& context, const QString& nameBox, const QString& codeBox, bool focus)
{
    return {.context = context,
            .nameBox = nameBox,
            .codeBox = codeBox,
            .presearch = nameBox,
            .presearchByName = true,
            .focus = focus ? nameBox : QString()};
}

PickTable document_contexts(bool withLoanAndGift)
{
    PickTable t;
    QStringList contexts{QStringLiteral("其它收入"), QStringLiteral("费用支出"), QStringLiteral("收款单"),
                         QStringLiteral("付款单"), QStringLiteral("删除单据")};
    // Put in front of the five common contexts, which makes seven rows instead of five.
    if (withLoanAndGift) contexts = QStringList{QStringLiteral("借进出单"), QStringLiteral("获赠赠送单")} + contexts;
    for (const QString& c : contexts) t << pair_context(c, QStringLiteral("cmbdwmc"), QStringLiteral("cmbdwbh"), true);
    return t;
}

PickTarget record_window_context(const QString& context, const QString& nameBox, const QString& codeBox,
                                 const QString& call)
{
    PickTarget t = pair_context(context, nameBox, codeBox, true);
    t.call = call;
    t.callArgs = PickCall::CodeAndKind;
    return t;
}

PickTarget voucher_context(const QString& kind)
{
    // With no nameBox, presearch or focus, the name is not written, no search text is taken over
    // and the focus is not moved.
    return {.context = QStringLiteral("记帐凭证"),
            .codeBox = QStringLiteral("lbfrom"),
            .tagBox = QStringLiteral("lbfrom"),
            .tagText = kind};
}

} // namespace dialogs
