/*
 * Pulls in the registration header of each layer and calls their functions one after another from
 * one inline function, so a program or test that includes it registers the windows with a single
 * call. Being inline, the definition can be included in several source files without a duplicate
 * symbol at link time.
 */
#pragma once
// 各层的窗口按名字登记，层的次序（新的层把它的 register_<层>_windows() 加在这里）。
// 程序入口与“每个窗口”一类的测试都用它
#include "accounting/accounting_windows.h"
#include "closing/closing_windows.h"
#include "dialogs/dialogs_windows.h"
#include "documents/documents_windows.h"
#include "documents/stockdocs_windows.h"
#include "exchange/exchange_windows.h"
#include "masterdata/goods_windows.h"
#include "masterdata/masterdata_windows.h"
#include "query/query_windows.h"
#include "receivables/receivables_windows.h"
#include "reports/reports_windows.h"
#include "settings/settings_windows.h"
#include "statements/statements_windows.h"

inline void register_all_windows()
{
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
}
