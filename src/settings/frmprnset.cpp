/*
 * Lets the user pick, try out and store the template file for each of five kinds of printing. The
 * constructor builds one row per kind, and a row's index then travels from its buttons through
 * select or run to runJob. Picking a file changes only the text box; cmdsave_Click stores all
 * rows. A preview or edit stores the row's choice just for the job, because the print code is not
 * handed the name, and then puts the former one back.
 */
#include "settings/frmprnset.h"
#include "documents/frmjh.h"
#include "documents/frmpf.h"
#include "documents/frmzcd.h"
#include "masterdata/goods_controls.h"
#include "masterdata/masterdata_controls.h"
#include "platform/folders.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "platform/window/cursor.h"
#include "platform/window/staff.h"
#include "print/frmprn.h"
#include "print/frmprnset_readme.h"
#include "print/prn_job.h"
#include "print/prn_mb.h"
#include "settings/prnset_sample.h"
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

using masterdata::caption;

QString select_prn_mb()
{
    platform::doEvents();
    const QString chosen = ui::openFileDialog(QString(), QStringLiteral("打印格式文件(*.fr3)|*.fr3"), platform::programFolder());
    if (chosen.isEmpty() || !QFileInfo::exists(chosen)) return {};
    // Only the bare name is kept, and it must also exist in the program folder. Choosing "a.fr3"
    // in another folder returns "a.fr3" if the program folder has a file of that name, otherwise
    // an empty string.
    const QString name = QFileInfo(chosen).fileName();
    return QFileInfo::exists(platform::programFile(name)) ? name : QString();
}

frmprnset::frmprnset()
{
    setObjectName(QStringLiteral("frmprnset"));
    setWindowTitle(QStringLiteral("打印设置"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(platform::twipsToPixels(10200), platform::twipsToPixels(5400));
    lbmain = masterdata::title_label(this, QStringLiteral("打印设置"), 240, 150, 4000);
    caption(this, QStringLiteral("设置单据默认的打印格式模板文件"), 240, 840, 6000);
    struct Spec { const char* kind; const char* label; const char* suffix; };
    // The order here fixes the row indexes that runJob switches on: 0 is 批发单 and 4 is 查询报表.
    // Inserting or moving an entry means changing that switch too.
    const Spec specs[] = {{"批发单", "批发单：", "pfd"}, {"进货单", "进货单：", "jhd"}, {"转仓单", "转仓单：", "zcd"},
                          {"标价签", "标价签：", "bjq"}, {"查询报表", "查询、统计的报表：", "report"}};
    int top = 1200;
    for (const Spec& s : specs) {
        Row r;
        r.kind = QString::fromUtf8(s.kind);
        caption(this, QString::fromUtf8(s.label), 240, top + 30, 1900);
        const QByteArray sfx(s.suffix);
        r.txtfn = platform::addControl<QLineEdit>(this, ("txtfn_" + sfx).constData(), 2160, top, 3900, 300);
        r.txtfn->setReadOnly(true);
        r.txtfn->setText(get_prn_mb(r.kind));
        int left = 6180;
        // Each tuple holds the address of a button pointer in r, so the loop fills r before it is
        // copied into rows. The lefts are 6180, 7470 and 8760.
        for (auto [target, prefix, text] : {std::tuple{&r.cmdselect, "cmdselect_", "选择文件▼"}, std::tuple{&r.cmdpre, "cmdpre_", "打印预览"},
                                            std::tuple{&r.cmdchg, "cmdchg_", "修改格式"}}) {
            *target = platform::addControl<QPushButton>(this, (QByteArray(prefix) + sfx).constData(), left, top - 15, 1200, 330);
            (*target)->setText(QString::fromUtf8(text));
            (*target)->setAutoDefault(false);
            left += 1290;
        }
        // Taken before the append, so it equals the index this row is about to get. The handlers
        // capture this number because r itself ends with the loop pass.
        const int i = int(rows.size());
        connect(r.cmdselect, &QPushButton::clicked, this, [this, i] { select(i); });
        connect(r.cmdpre, &QPushButton::clicked, this, [this, i] { run(i, false); });
        connect(r.cmdchg, &QPushButton::clicked, this, [this, i] { run(i, true); });
        rows << r;
        top += 480;
    }
    caption(this, QStringLiteral("说明：格式文件存放在软件安装路径，需安装打印机驱动才可打印"), 240, 3750, 7000);
    int left = 5400;
    for (auto [target, name, text] : {std::tuple{&cmdhelp, "cmdhelp", "？ 格式修改说明"}, std::tuple{&cmdsave, "cmdsave", "&S保 存"},
                                      std::tuple{&cmdclose, "cmdclose", "&C关 闭"}}) {
        *target = platform::addControl<QPushButton>(this, name, left, 4500, 1500, 375);
        (*target)->setText(QString::fromUtf8(text));
        (*target)->setAutoDefault(false);
        left += 1560;
    }
    connect(cmdsave, &QPushButton::clicked, this, &frmprnset::cmdsave_Click);
    connect(cmdclose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdhelp, &QPushButton::clicked, this, [] {
        frmprnset_readme help;
        ui::showModal(&help);
    });
}

void frmprnset::select(int row)
{
    const QString name = select_prn_mb();
    if (!name.isEmpty()) rows[row].txtfn->setText(name);     // 取消或不合用时保留原来的名字
}

void frmprnset::cmdsave_Click()
{
    bool all = true;
    // The save stands left of &&, so a failed row does not stop the later ones from being saved;
    // one failure only suppresses the final message.
    for (const Row& r : rows) all = save_prn_mb(r.kind, r.txtfn->text()) && all;
    if (all) ui::msgbox(QStringLiteral("保存操作完成！"));
}

void frmprnset::run(int row, bool edit)
{
    const Row& r = rows[row];
    if (r.txtfn->text().isEmpty()) return;
    // Must be read before the next save overwrites it, since it is what gets written back at the
    // end.
    const QString old = get_prn_mb(r.kind);
    if (!save_prn_mb(r.kind, r.txtfn->text())) return;
    // Set only while the job runs, as a global sign of whether it is an edit or a preview.
    g_cl_fs = edit ? QStringLiteral("修改") : QStringLiteral("预览");
    runJob(row, edit);
    g_cl_fs.clear();
    // Runs as soon as runJob returns, so the job must have finished with the template by then. The
    // text box keeps the new choice.
    save_prn_mb(r.kind, old);
}

void frmprnset::runJob(int row, bool edit)
{
    switch (row) {
    case 0: {
        auto w = std::make_unique<frmpf>();
        if (edit) w->cmdprn->click();
        else w->fr_prn_pfd(false, false);
        break;
    }
    case 1: {
        auto w = std::make_unique<frmjh>();
        w->fr_prn_jhd(edit, edit);
        break;
    }
    case 2: {
        auto w = std::make_unique<frmzcd>();
        if (edit) w->cmdprn->click();
        else w->fr_prn_zcd(false, false);
        break;
    }
    case 3:
        // The edit flag is not passed on here; of the two modes, only g_cl_fs tells which one was
        // asked for.
        fr_prn_bjq_pre();
        break;
    default: {
        auto w = std::make_unique<frmprn>();
        if (edit) {
            w->fr_prn_msf(true, true);
            break;
        }
        // The test grid has to be prepared and handed to get_data, with its titles, before the
        // preview button is clicked.
        w->msf_prn_pre_init();
        w->get_data(w->msf_prn_pre, PrnColumns::EveryVisible, QStringLiteral("打印测试主标题"), QStringLiteral("打印测试副标题"), platform::mainStaffNumber());
        w->lbmsf_prn_pre->setText(QStringLiteral("1"));
        w->cmdpre->click();
    }
    }
}
