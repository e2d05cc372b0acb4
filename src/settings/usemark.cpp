/*
 * Builds the marker database korvi_use.mdb in a chosen folder. make_use_file puts its questions
 * first, resets the use marks in the working data, makes the folder if the user agrees, and then
 * has writeFile copy the template and fill the copy.
 */
#include "settings/usemark.h"
#include "common/uselabels.h"
#include "data/dbfile/compact.h"
#include "platform/folders.h"
#include "platform/ui/prompt.h"
#include "platform/window/cursor.h"
#include "settings/settings_paths.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool writeFile(const QString& file)
{
    platform::WaitCursor wait;
    if (!copy_file(platform::programFile(QStringLiteral("korvi_use.use")), file)) return false;
    return make_sybj(file) == 0;
}
} // namespace

bool make_use_file(const QString& folderText)
{
    platform::doEvents();
    if (folderText.isEmpty()) {
        ui::msgbox(QStringLiteral("请指定标记文件存放的路径."), ui::vbOKOnly, ui::kPromptTitle);
        return false;
    }
    if (ui::msgbox(QStringLiteral("你确认现在要生成标记文件吗？"), ui::vbYesNo, ui::kPromptTitle) != ui::vbYes) return false;
    const QString folder = without_trailing_separator(folderText);
    const QString file = platform::joinPath(folder, QStringLiteral("korvi_use.mdb"));
    if (QFileInfo::exists(file)) {
        if (ui::msgbox(QStringLiteral("文件已有是否覆盖？"), ui::vbYesNo | ui::vbInformation, ui::kPromptTitle) != ui::vbYes) return false;
    }
    // Both calls return 0 on success, and a failure of the first skips the second. They run before
    // the question about a missing folder, so the marks have already been reset if the user
    // declines there.
    if (fill_sy_wldw() != 0 || set_sybj_wldw() != 0) return false;
    if (!QFileInfo(folder).isDir()) {
        if (ui::msgbox(QStringLiteral("路径未找到，要建立吗？"), ui::vbYesNo | ui::vbInformation, ui::kPromptTitle) != ui::vbYes) return false;
        if (!QDir().mkpath(folder)) {
            ui::msgbox(QStringLiteral("操作失败： \r76-路径未找到\r"), ui::vbCritical, ui::kPromptTitle);
            return false;
        }
    }
    QFile::remove(file);      // 已经问过覆盖
    return writeFile(file);
}
