// 程序入口：中文区域、翻译与字体、程序文件夹；登记各层的窗口与过程，然后主窗口的载入（启动的全过程）。
#include "accounting/accounting_windows.h"
#include "dialogs/dialogs_windows.h"
#include "documents/documents_windows.h"
#include "documents/stockdocs_windows.h"
#include "exchange/exchange_windows.h"
#include "masterdata/goods_windows.h"
#include "masterdata/masterdata_windows.h"
#include "platform/window/application.h"
#include "platform/window/appsetup.h"
#include "print/prn_mb.h"
#include "receivables/receivables_windows.h"
#include "query/query_windows.h"
#include "reports/reports_windows.h"
#include "settings/settings_windows.h"
#include "shell/frmmain.h"
#include "shell/procedures.h"
#include "statements/statements_windows.h"
#include "closing/closing_windows.h"
#include <QScreen>

int main(int argc, char** argv)
{
    platform::useChineseSystemLocale();
    platform::Application app(argc, argv);   // 事件处理里漏出的异常显示出来，不结束程序
    app.setApplicationVersion(QStringLiteral("1.0.0"));
    platform::setupApplication(app);

    // 高层的窗口与过程按名字登记，层的次序（各层的 register_<层>_windows() 加在这里）
    shell::registerProcedure(QStringLiteral("make_prn_mbb"), [] { make_prn_mbb(); });
    register_dialogs_windows();
    register_goods_windows();
    register_masterdata_windows();
    register_exchange_windows();
    register_documents_windows();
    register_stockdocs_windows();
    register_accounting_windows();
    register_statements_windows();
    register_closing_windows();
    register_settings_windows();
    register_receivables_windows();
    register_query_windows();
    register_reports_windows();

    frmmain w;
    if (!w.MDIForm_Load(app.arguments().mid(1))) return 0;
    w.setGeometry(w.screen()->availableGeometry());   // 没有窗口管理器时也占满屏幕
    w.showMaximized();
    return app.exec();
}
