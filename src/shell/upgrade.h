#pragma once
// 升级步骤（以 "/u" 启动时）：给旧的系统数据库与主数据库补上缺少的字段与行。
// 每张表的每个字段单独检查、单独补：加字段与写它的起始值在一个事务里，失败时整个撤回，
// 所以补到一半的库下次升级时补完。库独占打开；任何错误显示 "ERR:" 消息（不重试），步骤返回 0，
// 做完（包括无事可做）返回 1。
#include "platform/dao/dao.h"
#include <QStringList>
#include <functional>

// 第一组：系统数据库 korviback_sys.mdb
int add_zcd_dysz();      // [转仓单打印设置] 的 "序号" 行
int add_zd_bffs();       // [系统信息].备份方式
int add_zd_fzsjlx();     // [系统信息].复制书籍信息类型
int add_zd_ggxx();       // [系统信息].公告信息1..3

// 第二组：主数据库 korvi_back.mdb（最后一步补索引：大表上第一次要些时间）；其中一步（只在第二组的次序里）
// 建程序用到时才建的表（[导入文件记录]），旧库还没有时
int add_zd_ftp();        // [后台系统设置]、[系统设置] 的数据传送方式与 ftp 字段
int add_zd_lsggdj();     // [系统设置].零售更改单价
int add_zd_njc();        // [结帐月份].年结存
int add_zd_sjje();       // [库存动态表].实际金额，批发的行按各自的批发明细填上
int add_zd_tmc();        // [系统设置] 的条码称字段
int add_zd_ls_sj();      // [零售记录].时间time
int add_zd_crj_sj();     // [出入金记录].时间time
int add_zd_jqbh();       // 五张单据表的机器编号
// 前台送来的字段：[零售记录].合计金额（按单据与收款机的各行金额填上）与单位1..3、[转仓单].成本价、
// [盘点记录表].商品备注与工号、[系统设置].软件编号
int add_zd_qtzd();
int add_zd_id();         // [转仓单]、[kv批发单价]、[库存动态表] 的自动编号 id，旧行按原来的顺序编号
int add_kjkm_nj();       // 科目表里缺的内建会计科目与银行帐户科目（data/kjkm_builtin.h），一个事务
int add_sy_kcdt();       // [库存动态表] 按商品与日期连同仓库、数量、金额的索引，换下只有商品编号与日期的旧索引
// [员工信息] 工号的唯一索引；已有重复的工号时不建，列出它们（"ERR:" 消息），一行也不删
int add_sy_yggh();
// [批发总表]、[进货总表] 期初单据（两个流水号都是 0）与 [收款单] 现金银行期初的部分索引
int add_sy_qcdj();

// 升级模式：命令行参数里有一个恰好是 "/u" 或 "/U"（args 不含程序名）
bool is_update_mode(const QStringList& args);

// 升级做到哪里：每一步开始时 step 得到它的过程名与补的是什么；步骤中 SQLite 每读一次库文件调用 busy
// （在 SQLite 里面被调用：不能用这个库）
struct UpgradeWatch {
    std::function<void(const QString& step)> step;
    std::function<void()> busy;
};

// 一组步骤依次做，在第一个没做成的停下（它的 "ERR:" 消息已显示），返回它的过程名与补的是什么；都做成时为空。
// 只有工号重复（add_sy_yggh）不停：不建工号的唯一索引，库照样能用。
// 第一组的四步之后建打印格式文件表：打印层的 make_prn_mbb，按名字调用（procedures.h）
QString upgrade_sys_db(const UpgradeWatch& watch = {});
QString upgrade_main_db(const UpgradeWatch& watch = {});
// 不以 /u 启动时、登录之前：库里有没有升级补的。各步自己看“补了没有”，只读表结构与很小的设置表（不读大表）；
// 补的是行的内建科目与可以不建的工号索引不看。缺了时（以 /u 启动的升级没做完，或库是旧版本的）说哪个库缺了什么、
// 是哪一步，请以 /u 启动，按次序结束程序（库不改），为假；读不了时按错误约定显示，同样结束。
// 系统数据库的在读它的设置之前查（设置里有升级补的字段），主数据库的在找到并打开它之后查
bool upgrade_sys_found_complete();
bool upgrade_main_found_complete();
// 升级停在 failed 这一步：说哪一步没做成、程序结束、再以 /u 启动会接着做完，然后按次序结束程序；返回 false
bool upgrade_stopped(const QString& failed);
// 恢复用：db（独占打开的旧版本主数据库的副本）上做第二组的全部步骤，在一个事务里；出错时撤回并抛出。
// 只有工号重复时照 /u 那样不建工号的唯一索引、接着做，返回那一步的 "ERR:" 消息；别的时候返回空
QString upgrade_main_copy(dao::Database& db);
