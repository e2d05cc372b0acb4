/*
 * Gathers the lines of a document grid, hands them to copy_spdj to be written to a file, and
 * offers an upload when the type setting calls for it.
 */
#include "documents/doc_copy.h"
#include "data/settings_xtxx.h"
#include "exchange/spdj_copy.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "platform/window/cursor.h"

QString doc_copy_name(const QString& prefix, const QString& partnerSerial, const QString& dailySerial)
{
    // Going through a number turns "0012" into "12".
    const auto n = [](const QString& t) { return QString::number(qint64(platform::leadingNumber(t))); };
    return prefix + n(partnerSerial) + QLatin1Char('_') + n(dailySerial);
}

void copy_doc_lines(const platform::FlexGrid* msf, const DocCopyColumns& cols, const QString& name)
{
    platform::doEvents();
    // Two rows are the header and the trailing row, so there is no line to copy.
    if (msf->rows() == 2) {
        ui::msgbox(QStringLiteral("无商品信息可复制."), ui::vbOKOnly, QStringLiteral("提示"));
        return;
    }
    std::vector<CopyLine> lines;
    // With 5 rows this reads 1 to 3, leaving out header and trailing row.
    for (int r = 1; r <= msf->rows() - 2; ++r) {
        const auto num = [&](int c) { return msf->cellMoney(r, c); };
        lines.push_back({msf->textMatrix(r, cols.code), num(cols.q1), num(cols.q2), num(cols.q3), num(cols.price)});
    }
    const QString path = copy_spdj(lines, name);
    // 没做成复制文件（已显示原因）：没有可上传的
    if (path.isEmpty() || g_fzsjxx_lx != QStringLiteral("远程")) return;
    if (ui::msgbox(QStringLiteral("你现在确认要将数据上传远程服务器吗？"), ui::vbYesNo, QStringLiteral("提示")) == ui::vbNo)
        return;
    send_spdj_copy(path);
}
