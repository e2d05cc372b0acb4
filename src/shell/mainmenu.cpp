/*
 * Holds the fixed contents of the main window's menu tree and toolbar as two tables that are built
 * once and then only read. The tree is flat: a row names the menu it belongs to in its first
 * column, and a null there puts it on the menu bar. Toolbar buttons carry no rule or target of
 * their own; they name a menu row, and that row decides what happens. A control name is therefore
 * the link between submenu and item as well as between button and item, and renaming one means
 * changing its other uses too.
 */
#include "shell/mainmenu.h"

namespace {
using R = MenuRule;
}

// Rows stand in display order, and each submenu row comes before the rows that name it, so one
// pass from the top can build the tree with the parent already there. Membership follows the first
// column and not the position: mnujybb comes after the rows of mnuywy but names mnuxsbb, so it
// belongs to the outer menu again. A new row needs a parent name spelled exactly like an existing
// Submenu row, because the compiler cannot check these strings.
const std::vector<MenuItem>& main_menu_items()
{
    // The control name identifies a row and is not repeated; the target is no such key. For
    // example, frmfyzc is opened by mnufyzc with the rule New and also serves the command mnuxjfy,
    // and frmfind serves both mnufind and mnuprn_bjq. Rows that open a window by rule have a
    // target, while submenus and the separator have none. The last value is set on whole menus
    // such as mnuxsbb, whose children do not repeat it, and on the single item mnupdykbgb. A row
    // moved out of a restricted menu therefore needs its own true to stay restricted.
    static const std::vector<MenuItem> items = {
        {nullptr, "mnucx", "查询", R::Submenu, nullptr},
        {"mnucx", "mnufind", "综合查询", R::Once, "frmfind"},
        {"mnucx", "mnukhfind", "客户查询", R::Command, "frmgetkh"},
        {"mnucx", "mnugysfind", "供应商查询", R::Command, "frmgetgys"},
        {"mnucx", "mnuqtwldwfind", "其它往来单位查询", R::Command, "frmgetwldw"},
        {"mnucx", "mnuspjxjgb", "商品进/销价格表", R::Once, "frmjgb"},
        {"mnucx", "mnufind_jjd", "&J借进单查询", R::Command, "frmfind_jjcd"},
        {"mnucx", "mnufind_jcd", "&C借出单查询", R::Command, "frmfind_jjcd"},
        {"mnucx", "mnufind_sphzd", "&I商品获赠单", R::Command, "frmfind_hzzsd"},
        {"mnucx", "mnufind_spzsd", "&O商品赠送单", R::Command, "frmfind_hzzsd"},
        {"mnucx", "mnufind_chtjd", "&T存货调价单查询", R::New, "frmfind_chtjd"},

        {nullptr, "mnuinfo", "基本信息", R::Submenu, nullptr},
        {"mnuinfo", "mnudoc", "商品档案", R::Command, "frmadd"},
        {"mnuinfo", "mnukhxx", "客户信息", R::OnceNoRaise, "frmkhxx"},
        {"mnuinfo", "mnugysxx", "供应商信息", R::OnceNoRaise, "frmgysxx"},
        {"mnuinfo", "mnuywyxx", "业务员信息", R::OnceNoRaise, "frmywyxx"},
        {"mnuinfo", "mnuhjhxx", "商品货架号", R::OnceNoRaise, "frmhjhxx"},
        {"mnuinfo", "mnuckxx", "仓库信息", R::OnceNoRaise, "frmckxx"},
        {"mnuinfo", "mnuyhzh", "银行帐户", R::OnceNoRaise, "frmyhzh"},
        {"mnuinfo", "mnuqtwldwxx", "其它往来单位信息", R::OnceNoRaise, "frmwldwxx"},
        {"mnuinfo", "mnukjkm", "会计科目", R::OnceNoRaise, "frmkjkmlb"},
        {"mnuinfo", "mnulb", "类别", R::Submenu, nullptr},
        {"mnulb", "mnusplb", "商品类别", R::OnceNoRaise, "frmsplb"},
        {"mnulb", "mnukhlb", "客户类别", R::OnceNoRaise, "frmkhlb"},
        {"mnulb", "mnugyslb", "供应商类别", R::OnceNoRaise, "frmgyslb"},
        {"mnulb", "mnuqtsrlb", "其它收入类别", R::Command, "frmkjkmlb"},
        {"mnulb", "mnufyzclb", "费用支出类别", R::Command, "frmkjkmlb"},
        {"mnulb", "mnuqtwldwlb", "其它往来单位类别", R::OnceNoRaise, "frmwldwlb"},

        {nullptr, "mnuqtsz", "业务", R::Submenu, nullptr},
        {"mnuqtsz", "mnuqtsr", "其它收入", R::OnceNoRaise, "frmqtsr"},
        {"mnuqtsz", "mnufyzc", "费用支出", R::New, "frmfyzc"},
        {"mnuqtsz", "mnuxjfy", "现金费用", R::Command, "frmfyzc"},
        {"mnuqtsz", "mnujzpz", "记帐凭证", R::New, "frmjzpz"},
        {"mnuqtsz", "mnusk", "收款", R::Submenu, nullptr},
        {"mnusk", "mnuskd", "收款单", R::Command, "frmskd"},
        {"mnusk", "mnuxssk", "单据收款", R::Command, "frmxssk"},
        {"mnuqtsz", "mnufk", "付款", R::Submenu, nullptr},
        {"mnufk", "mnufkd", "付款单", R::Command, "frmfkd"},
        {"mnufk", "mnucgfk", "单据付款", R::Command, "frmcgfk"},

        {nullptr, "mnuxsbb", "销售报表", R::Submenu, nullptr, true},
        {"mnuxsbb", "mnukhxshzb", "客户销售汇总表", R::Once, "frmkhxshzb"},
        {"mnuxsbb", "mnukhxsmxb", "客户销售明细表", R::Once, "frmkhxsmxb"},
        {"mnuxsbb", "mnuspxshzb", "商品销售汇总表", R::Once, "frmspxshzb"},
        {"mnuxsbb", "mnuspxsmxb", "商品销售明细表", R::Once, "frmspxsmxb"},
        {"mnuxsbb", "mnumljs", "毛利计算", R::Submenu, nullptr},
        {"mnumljs", "mnukhxsmlhzb", "客户销售毛利汇总表", R::Once, "frmkhxsmlhz"},
        {"mnumljs", "mnuxsadmljs", "销售按单毛利计算", R::Once, "frmxsadmljs"},
        {"mnumljs", "mnuxsmlhzb", "商品销售毛利汇总表", R::Once, "frmxsmlhzb"},
        {"mnumljs", "mnuxsmlmxb", "商品销售毛利明细表", R::Once, "frmxsmlmxb"},
        {"mnuxsbb", "mnuywy", "业务员业绩统计表", R::Submenu, nullptr},
        {"mnuywy", "mnuywyxshzb_kh", "业务员（客户）销售汇总表", R::Once, "frmywyxshzb_kh"},
        {"mnuywy", "mnuywyxsmxb_kh", "业务员（客户）销售明细表", R::Once, "frmywyxsmxb_kh"},
        {"mnuywy", "mnuywysphzb", "业务员（商品）销售汇总表", R::Once, "frmywysphzb"},
        {"mnuywy", "mnuywyspmxb", "业务员（商品）销售明细表", R::Once, "frmywyspmxb"},
        {"mnuxsbb", "mnujybb", "经营报表", R::Once, "frmjybb"},
        {"mnuxsbb", "mnuxsrbb", "销售日报表", R::Once, "frmxsrbb"},
        {"mnuxsbb", "mnuxsybb", "销售月报表", R::Once, "frmxsybb"},
        {"mnuxsbb", "mnuxsnbb", "销售年报表", R::Once, "frmxsnbb"},
        {"mnuxsbb", "mnuxswsdj", "销售未结清单据", R::Once, "frmxswsdj"},

        {nullptr, "mnucgbb", "采购报表", R::Submenu, nullptr, true},
        {"mnucgbb", "mnugysghhzb", "供应商供货汇总表", R::Once, "frmgysghhzb"},
        {"mnucgbb", "mnugysghmxb", "供应商供货明细表", R::Once, "frmgysghmxb"},
        {"mnucgbb", "mnuspcghzb", "商品采购汇总表", R::Once, "frmspcghzb"},
        {"mnucgbb", "mnuspcgmxb", "商品采购明细表", R::Once, "frmspcgmxb"},
        {"mnucgbb", "mnucgwfdj", "采购未结清单据", R::Once, "frmcgwfdj"},
        {"mnucgbb", "mnugysspdtb", "供应商商品动态表", R::Once, "frmgysspdtb"},

        {nullptr, "mnukcbb", "库存报表", R::Submenu, nullptr},
        {"mnukcbb", "mnuckkchzb", "仓库库存汇总表", R::Once, "frmspkchzb"},
        {"mnukcbb", "mnuckkcmxb", "仓库库存明细表", R::Once, "frmspkcmxb"},
        {"mnukcbb", "mnukcbjmxb", "商品报警明细表", R::Once, "frmkcbjmxb"},
        {"mnukcbb", "mnupdykbgb", "盘点盈亏报告表", R::Once, "frmpdykbgb", true},
        {"mnukcbb", "mnusphwb", "商品货位表", R::Once, "frmsphwb"},
        {"mnukcbb", "mnuwxssp", "滞销商品", R::Once, "frmwxssp"},
        {"mnukcbb", "mnuzzyl", "组装预览", R::Once, "frmzzyl"},

        {nullptr, "mnuyszk", "应收帐款", R::Submenu, nullptr, true},
        {"mnuyszk", "mnuyskzb", "应收款帐簿", R::Once, "frmyskzb"},
        {"mnuyszk", "mnuyskzbmx", "应收款明细", R::Once, "frmyskzbmx"},
        {"mnuyszk", "mnuyskzlfx", "应收款帐龄分析", R::Once, "frmyskzlfx"},
        {"mnuyszk", "mnucqysk", "超期应收款", R::Once, "frmcqysk"},
        {"mnuyszk", "mnuqkcsx", "欠款超上限", R::Once, "frmqkcsx"},

        {nullptr, "mnuyfzk", "应付帐款", R::Submenu, nullptr, true},
        {"mnuyfzk", "mnuyfkzb", "应付款账簿", R::Once, "frmyfkzb"},
        {"mnuyfzk", "mnuyfkzbmx", "应付款明细", R::Once, "frmyfkzbmx"},
        {"mnuyfzk", "mnuyfkzlfx", "应付款帐龄分析", R::Once, "frmyfkzlfx"},
        {"mnuyfzk", "mnucqyfk", "超期应付款", R::Once, "frmcqyfk"},

        {nullptr, "mnuzw", "帐务报表", R::Submenu, nullptr, true},
        {"mnuzw", "mnuxjyhz", "现金银行帐", R::Submenu, nullptr},
        {"mnuxjyhz", "mnuxjyhrjzhzb", "现金银行日记帐汇总表", R::Once, "frmxjyhrjzhzb"},
        {"mnuxjyhz", "mnuxjyhrjzmxb", "现金银行日记帐明细表", R::Once, "frmxjyhrjzmxb"},
        {"mnuzw", "mnuzcfzb", "资产负债表", R::Once, "frmzcfzb"},
        {"mnuzw", "mnusyb", "经营情况表（损益表）", R::Once, "frmsyb"},

        {nullptr, "mnutool", "工具", R::Submenu, nullptr, true},
        {"mnutool", "mnuprn_bjq", "打印标价签", R::Command, "frmfind"},
        {"mnutool", "mnucompact_database", "整理数据", R::Command, nullptr},
        {"mnutool", "mnuclear_data", "清空所有数据", R::Command, nullptr},
        {"mnutool", "mnuclearmsfwidth", "清除记忆的表格列宽", R::Command, nullptr},
        {"mnutool", "mnuurl", "网上信息", R::Command, nullptr},
        {"mnutool", "mnuupload", "更新网站", R::Command, "send_wzsj"},

        {nullptr, "mnuwindow", "窗口", R::Submenu, nullptr},
        {"mnuwindow", "mnuWindowCascade", "层叠(&C)", R::Command, nullptr},
        {"mnuwindow", "mnuWindowTileHorizontal", "横向平铺(&H)", R::Command, nullptr},
        {"mnuwindow", "mnuWindowTileVertical", "纵向平铺(&V)", R::Command, nullptr},
        {"mnuwindow", "mnuWindowArrangeIcons", "排列图标(&A)", R::Command, nullptr},

        {nullptr, "mnusys", "系统", R::Submenu, nullptr},
        {"mnusys", "mnuindata", "接收前台数据", R::ShowOnly, "frmindata"},
        {"mnusys", "mnus1", "-", R::Separator, nullptr},
        {"mnusys", "mnuggdjrq", "更改单据日期", R::Once, "frmggdjrq"},
        {"mnusys", "mnuqcset", "期初设置", R::Submenu, nullptr},
        {"mnuqcset", "mnuqc_zcfz", "期初-资产负债权益", R::Once, "frmqc_zcfz"},
        {"mnuqcset", "mnuqcysyf", "期初应收应付", R::OnceNoRaise, "frmqcysyf"},
        {"mnuqcset", "mnuxjyh", "现金银行", R::OnceNoRaise, "frmqcxjyh"},
        {"mnusys", "mnusysset", "系统设置", R::Command, "frmset"},
        {"mnusys", "mnuprnset", "打印设置", R::ShowOnly, "frmprnset"},
        {"mnusys", "mnuhelp", "使用帮助", R::Command, nullptr},
        {"mnusys", "mnuexit", "退出系统", R::Command, nullptr},
    };
    // The table is a constant static, so the reference and pointers to its rows stay good until
    // the program exits, and the strings are literals that nobody has to free.
    return items;
}

// Each command is the control name of a row in main_menu_items, so a button has the same effect as
// its menu item. The captions are separate and may differ: the button 销售收款 runs mnuxssk, which the
// menu shows as 单据收款.
const std::vector<ToolButton>& main_toolbar_buttons()
{
    // None of the eight commands is restricted to super users, neither by its own row nor by the
    // menus above it. A button for a restricted row would need a rule for hiding it, which
    // ToolButton has no field for.
    static const std::vector<ToolButton> buttons = {
        {"查询", "mnufind"},         {"商品档案", "mnudoc"},      {"销售收款", "mnuxssk"},
        {"采购付款", "mnucgfk"},     {"其它收入", "mnuqtsr"},     {"费用支出", "mnufyzc"},
        {"商品库存报警", "mnukcbjmxb"}, {"系统设置", "mnusysset"},
    };
    return buttons;
}
