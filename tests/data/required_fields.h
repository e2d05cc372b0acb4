/*
 * Checks an open SQLite database against a hand-kept list of tables, columns and column classes.
 * The list is plain text in kTables: problems() picks the entries for one database name, splits
 * their field strings at run time and asks SQLite for the declared type, collation and key flags
 * of each column. What does not fit comes back as one text line per column, so an empty list means
 * that the listed columns are there as required. Tables and columns that are in the file but not
 * in the list go unnoticed.
 */
#pragma once
// 各库每张表必须有的字段与它的类型类别，按各窗口与导入读写的字段整理（不从建表文件读出）。
// 类别：T 文本（TEXT COLLATE NOCASE）、D 日期时间（TEXT，按原样比较）、I 整数、R 货币或小数（REAL）、
// N 数（INTEGER 或 REAL 都行）、A 自动编号（INTEGER PRIMARY KEY AUTOINCREMENT）。
#include <QString>
#include <QStringList>
#include <sqlite3.h>

namespace required_fields {

// The pointers refer to string literals, so an entry owns nothing and can stand in a constant
// array. In fields a space separates the items and a colon separates a name from its class letter,
// so neither character can be part of a column name.
struct Table {
    const char* database;   // "main"、"sys" 或 "use"
    const char* table;
    const char* fields;     // "字段:类别" 以空格分开
};

// 使用 stands here twice, once for main and once for use, so an entry is identified by database and
// table together. A column that the program starts to read or write has to be added by hand, with
// the class its declaration must meet.
inline const Table kTables[] = {
    {"main", "kv仓库", "仓库:T 商品编号:T 数量1:R 数量2:R 数量3:R"},
    {"main", "kv批发单价", "id:A 单价:R 商品编号:T 客户商品编号:T 客户编号:T"},
    {"main", "kv进货单价", "id:A 供应商编号:T 单价:R 商品编号:T"},
    {"main", "业务员信息", "业务员:T 业务员使用:I 业务员地址:T 业务员备注:T 业务员电话:T 业务员编号:T"},
    {"main", "业务员商品记录", "业务员:T 业务类型:T 单据编号:N 商品编号:T 时间:D 进货数量:N 进货退货数量:N 进货退货金额:N 进货金额:N 销售数量:R 销售退货数量:R 销售退货金额:R 销售金额:R"},
    {"main", "临时表_已预组装数", "单据编号:R 合计组装数:N 商品编号:T 已预组装数:R 欠缺数:N 组装:R"},
    {"main", "仓库信息", "仓库:T 仓库编号:T 备注:T 批发默认仓库:I 提货默认仓库:I 进货默认仓库:I 零售默认仓库:I"},
    {"main", "付款单", "付款单编号:I 付款金额:R 单位类型:T 单位编号:T 单据号:T 单据类型:T 备注:T 日期:D 经手人:T 银行帐户:T"},
    {"main", "使用", "名称:T 项目:T"},
    {"main", "供应商信息", "付款期限:I 使用:I 供应商:T 供应商email:T 供应商http:T 供应商传真:T 供应商地址:T 供应商帐号1:T 供应商帐号2:T 供应商帐号3:T 供应商帐号4:T 供应商开户行1:T 供应商开户行2:T 供应商开户行3:T 供应商开户行4:T 供应商手机:T 供应商流水号:T 供应商电话:T 供应商税号:T 供应商编号:T 供应商联系人:T 供应商邮编:T 总付款:R 总去零金额:R 总金额:R 期初应付款:R 未分配款:R 类别:T"},
    {"main", "供应商历史价格", "供应商编号:T 单价:R 商品编号:T 备注:T 日期:D"},
    {"main", "借进出单", "id:A 仓库:T 单价:R 单位类型:T 单位编号:T 单据类型:T 单据编号:I 合计数量:N 商品编号:T 备注:T 工号:T 数量:R 日期:D 机器编号:T 金额:R"},
    {"main", "其它收入", "id:A 单位类型:T 单位编号:T 单据号:T 合计金额:R 备注:T 工号:T 摘要:T 收入类别:T 日期:D 系统单据号:I 经办人:T 金额:R 银行帐户:T"},
    {"main", "出入金记录", "入金:R 内容:T 出金:R 单据编号:I 工号:T 时间:D 时间time:D 机器编号:T"},
    {"main", "删除记录", "id:A 时间1:T 时间2:T"},
    {"main", "去零记录", "单位类型:T 单位编号:T 单据编号:I 去零金额:R 日期:D 经手人:T"},
    {"main", "后台系统设置", "ftp密码:T ftp服务器:T ftp用户:T ftp端口:I 数据传送方式:I 软件编号:T"},
    {"main", "后台编号表", "新付款单编号:I 新其它收入单编号:I 新收款单编号:I 新记帐凭证单编号:I 新费用支出单编号:I"},
    {"main", "员工信息", "姓名:T 密码:T 工号:T 权限:T"},
    {"main", "商品信息", "id:A 业务员:T 产品状态:T 使用:N 删除:N 加权平均价:R 加权数量:N 商品名称:T 商品编号:T 最后变更时间:D 最后进货价:R 最后进货时间:D 条形码:T 类别:T 组装:N 规格型号:T 货架号:T"},
    {"main", "商品数量", "使用:N 单位1:T 单位1换算:N 单位2:T 单位2换算:N 单位3:T 单位3换算:N 商品编号:T 批发价1:R 批发价2:R 批发价3:R 提货量1:N 提货量2:N 提货量3:N 数量1:R 数量2:R 数量3:R 最低库存1:N 最高库存1:N 进货价1:R 进货量1:N 进货量2:N 进货量3:N 零售价1:R"},
    {"main", "存货调价单", "id:A 单据编号:I 原加权价:N 合计数量:N 合计调价金额:N 商品编号:T 备注:T 工号:T 数量:R 新加权价:N 日期:D 机器编号:T 调价金额:N"},
    {"main", "客户信息", "使用:I 客户:T 客户email:T 客户http:T 客户业务员:T 客户传真:T 客户地址:T 客户帐号1:T 客户帐号2:T 客户帐号3:T 客户帐号4:T 客户开户行1:T 客户开户行2:T 客户开户行3:T 客户开户行4:T 客户手机:T 客户流水号:T 客户电话:T 客户税号:T 客户编号:T 客户联系人:T 客户邮编:T 总去零金额:R 总收款:R 总金额:R 期初应收款:R 未分配款:R 欠款上限:R 欠款期限:I 类别:T"},
    {"main", "客户历史价格", "单价:R 商品编号:T 备注:T 客户编号:T 日期:D"},
    {"main", "导入文件记录", "导入时间:D 文件名:T 文件摘要:T"},
    {"main", "库存动态表", "id:A 业务:T 仓库:T 单据编号:I 商品编号:T 实际金额:R 数量:R 日期:D 金额:R"},
    {"main", "库存变更表", "仓库:T 商品编号:T 数量:R"},
    {"main", "往来单位信息", "使用:I 往来单位:T 往来单位email:T 往来单位http:T 往来单位传真:T 往来单位地址:T 往来单位帐号1:T 往来单位帐号2:T 往来单位帐号3:T 往来单位帐号4:T 往来单位开户行1:T 往来单位开户行2:T 往来单位开户行3:T 往来单位开户行4:T 往来单位手机:T 往来单位电话:T 往来单位税号:T 往来单位编号:T 往来单位联系人:T 往来单位邮编:T 支出:R 收入:R 期初支出:R 期初收入:R 类别:T"},
    {"main", "批发总表", "业务员:T 单据类型:T 去零:R 合计成本价:R 合计金额:R 备注:T 客户流水号:I 客户编号:T 工号:T 已收款:R 应收款:R 当日流水号:I 批发单编号:I 收款期限:D 日期:D 机器编号:T 状态:T 退货:I 银行帐户:T"},
    {"main", "批发明细表", "id:A 仓库:T 单价:R 单位1:T 单位1换算:N 单位2:T 单位2换算:N 单位3:T 单位3换算:N 商品备注:T 商品编号:T 成本价:R 批发单编号:I 数量1:N 数量2:N 数量3:N 数量小计:N 金额:R"},
    {"main", "收款单", "单位类型:T 单位编号:T 单据号:T 单据类型:T 备注:T 收款单编号:I 收款金额:R 日期:D 经手人:T 银行帐户:T"},
    {"main", "更改导入日期", "单据号:N 时间:D 表名:T"},
    {"main", "盘点记录表", "id:A 仓库:T 商品备注:T 商品编号:T 备注:T 工号:T 成本价:R 机器编号:T 条形码:T 盘点前数量1:N 盘点前数量2:N 盘点前数量3:N 盘点前数量小计:N 盘点数量1:N 盘点数量2:N 盘点数量3:N 盘点数量小计:N 盘点方式:T 盘点时间:D 盘点编号:I 货架号:T"},
    {"main", "类别", "id:A 类别:T 类别使用:I 类别层次:I 类别编号:T 项目:T"},
    {"main", "系统设置", "ftp密码:T ftp服务器:T ftp用户:T ftp端口:I 单价小数点:T 成本核算:I 数据传送方式:I 条码称取值:I 条码称编号位数:I 条码称识别码:T 条码称金额位数:I 软件编号:T 零售更改单价:I"},
    {"main", "组装信息表", "商品编号:T 组装商品编号:T 组装数量:N"},
    {"main", "结帐月份", "删除:I 年结存:I 结帐月份:T"},
    {"main", "获赠赠送单", "id:A 仓库:T 单价:R 单位类型:T 单位编号:T 单据类型:T 单据编号:I 合计数量:N 合计金额:R 商品编号:T 备注:T 工号:T 数量:R 日期:D 机器编号:T 金额:R"},
    {"main", "表格列宽", "列:I 宽度:I 窗体名称:T 表格名称:T 说明1:T 说明2:T"},
    {"main", "记帐凭证", "id:A 借方:R 借方合计金额:R 单位类型:T 单据号:T 备注:T 工号:T 总帐科目:T 摘要:T 日期:D 明细科目:T 系统单据号:I 经办人:T 贷方:R 贷方合计金额:R"},
    {"main", "货架号信息", "货架号:T"},
    {"main", "费用支出", "id:A 单位类型:T 单位编号:T 单据号:T 合计金额:R 备注:T 工号:T 摘要:T 日期:D 系统单据号:I 经办人:T 费用类别:T 金额:R 银行帐户:T"},
    {"main", "资产负债权益期初", "id:A 科目编号:T 金额:R"},
    {"main", "转仓单", "id:A 仓库:T 商品备注:T 商品编号:T 备注:T 工号:T 已转数量1:N 已转数量2:N 已转数量3:N 已转数量小计:N 成本价:R 时间:D 机器编号:T 转仓仓库:T 转仓单编号:I 转仓数量1:N 转仓数量2:N 转仓数量3:N 转仓数量小计:N"},
    {"main", "进货总表", "付款期限:D 供应商流水号:I 供应商编号:T 单据类型:T 去零:R 合计金额:R 备注:T 工号:T 已付款:R 应付款:R 当日流水号:I 日期:D 机器编号:T 状态:T 进货单编号:I 退货:N 银行帐户:T"},
    {"main", "进货明细表", "id:A 分发仓库:T 单价:R 单位1:T 单位1换算:N 单位2:T 单位2换算:N 单位3:T 单位3换算:N 商品备注:T 商品编号:T 数量1:N 数量2:N 数量3:N 数量小计:N 进货单编号:I 金额:R"},
    {"main", "配套销售商品信息", "商品编号:T 配套商品编号:T"},
    {"main", "银行帐户", "名称:T 备注:T 编号:T 金额:R 默认付款帐户:I 默认收款帐户:I"},
    {"main", "零售记录", "仓库:T 内容:T 单价:R 单位1:T 单位2:T 单位3:T 单据编号:I 合计成本价:R 合计金额:R 商品编号:T 工号:T 成本价:R 数量1:N 数量2:N 数量3:N 数量小计:N 时间:D 时间time:D 机器编号:T 金额:R"},
    {"sys", "打印格式文件表", "名称:T 文件名:T"},
    {"sys", "批发单打印设置", "打印方式:T 单据名称:T 项目:T 行打打印名称:T 行打宽度:R 行打对齐:I 行打打印:I 行打顺序:I 行打分隔线:I 页打打印名称:T 页打宽度:R 页打对齐:I 页打打印:I 页打顺序:I"},
    {"sys", "系统信息", "email:T http:T 传真:T 公司名称:T 公司地址:T 公告信息1:T 公告信息2:T 公告信息3:T 前台库存:I 单位显示格式:I 单据行打走纸行数:I 备份数据库路径:T 备份方式:T 复制书籍信息类型:T 复制商品信息路径:T 导入数据库路径:T 导入类型:T 帐号:T 开户行:T 恢复前台数据库路径:T 恢复前台类型:T 手机:T 提示库存不足报警:I 提示欠款超上限:I 提示超期应付款:I 提示超期应收款:I 数据库路径:T 更新客户供应商信息:I 标记数据库路径:T 电话:T 税号:T 联系人:T 行打模式:I 页打字体尺寸:I 页打打印单据状态:I 页打批发单模式:I 页打横向居中:I 页打表格行高增加:R 页打转仓单模式:I 页打进货单模式:I 页打预览:I 页边距上:R 页边距下:R 页边距右:R 页边距左:R 页边距页眉:R 页边距页脚:R 首次运行:I"},
    {"sys", "转仓单打印设置", "打印方式:T 单据名称:T 项目:T 行打打印名称:T 行打宽度:R 行打对齐:I 行打打印:I 行打顺序:I 行打分隔线:I 页打打印名称:T 页打宽度:R 页打对齐:I 页打打印:I 页打顺序:I"},
    {"sys", "进货单打印设置", "打印方式:T 单据名称:T 项目:T 行打打印名称:T 行打宽度:R 行打对齐:I 行打打印:I 行打顺序:I 行打分隔线:I 页打打印名称:T 页打宽度:R 页打对齐:I 页打打印:I 页打顺序:I"},
    {"sys", "页脚打印设置", "e_mail:T http:T 传真:T 地址:T 帐号:T 开户行:T 手机:T 电话:T 税号:T 联系人:T 行:N"},
    {"use", "使用", "名称:T 项目:T"},
};

// 库里缺少或类别不对的字段，一项一行："表.字段 缺少" 或 "表.字段 是 <类型> <排序>，要 <类别>"
inline QStringList problems(const char* database, sqlite3* db)
{
    QStringList out;
    for (const Table& t : kTables) {
        // Compares the characters and not the pointers, so the caller may pass a name built
        // elsewhere. A name that matches no entry gives an empty list, which looks the same as a
        // database without problems.
        if (QLatin1String(t.database) != QLatin1String(database)) continue;
        const QString table = QString::fromUtf8(t.table);
        for (const QString& item : QString::fromUtf8(t.fields).split(' ', Qt::SkipEmptyParts)) {
            const QString field = item.section(':', 0, 0);
            // Each item needs a letter after its colon, because at(0) on an empty string is out of
            // range. For 单价:R section 0 is 单价 and section 1 is R.
            const QChar want = item.section(':', 1, 1).at(0);
            const char* type = nullptr;
            const char* collation = nullptr;
            int notNull = 0, primaryKey = 0, autoinc = 0;
            // The literal main is SQLite's name for the file a connection was opened on, not the
            // database name in kTables, so sys and use must each be the main file of the
            // connection passed in. A table that does not exist fails here as well and gives one
            // line for each of its listed columns.
            if (sqlite3_table_column_metadata(db, "main", table.toUtf8().constData(), field.toUtf8().constData(),
                                              &type, &collation, &notNull, &primaryKey, &autoinc) != SQLITE_OK) {
                out << table + '.' + field + QStringLiteral(" 缺少");
                continue;
            }
            // SQLite gives no type for a column declared without one. The empty text then fits no
            // class, so the column is reported instead of crashing the check.
            const QString ty = QString::fromLatin1(type ? type : "").toUpper();
            const QString coll = QString::fromLatin1(collation ? collation : "").toUpper();
            bool ok = false;
            // A letter without a case leaves ok false, so a mistyped class shows up as a problem
            // instead of passing.
            switch (want.unicode()) {
            case 'T': ok = ty == QLatin1String("TEXT") && coll == QLatin1String("NOCASE"); break;
            // BINARY is what SQLite reports for a column without a COLLATE clause, so a date
            // column passes when none was declared and fails with NOCASE.
            case 'D': ok = ty == QLatin1String("TEXT") && coll == QLatin1String("BINARY"); break;
            // A primary key is refused here and under N, so an id column passes only under A,
            // which also wants AUTOINCREMENT.
            case 'I': ok = ty == QLatin1String("INTEGER") && !primaryKey; break;
            case 'R': ok = ty == QLatin1String("REAL"); break;
            case 'N': ok = (ty == QLatin1String("INTEGER") || ty == QLatin1String("REAL")) && !primaryKey; break;
            case 'A': ok = ty == QLatin1String("INTEGER") && primaryKey && autoinc; break;
            }
            // If 日期 in 收款单 were declared with NOCASE, the line would read 收款单.日期 是 TEXT NOCASE，要
            // D.
            if (!ok)
                out << QStringLiteral("%1.%2 是 %3 %4%5，要 %6")
                           .arg(table, field, ty, coll, primaryKey ? QStringLiteral(" 主键") : QString(), want);
        }
    }
    return out;
}

} // namespace required_fields
