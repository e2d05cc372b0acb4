#pragma once
// 商品与单据的复制文件：复制文件夹（g_fzspxx_lj）里的 korvi_copy_<名字部分>_NNN.mdb（模板 korvi_copy.cpy），
// 写单据各行的商品（[商品数量]、[商品信息]、[类别] 各一行一种商品）与各行（[单据]）。
// 远程时 send_spdj_copy 把它打包成 xk+软件编号+NNN+.arj 传到 FTP 服务器。
#include "platform/dao/money.h"
#include <QString>
#include <vector>

struct CopyLine {
    QString code;             // 商品编号
    dao::Money sl1, sl2, sl3; // 数量1..3
    dao::Money price;         // 单价
};

constexpr int kMaxCopyNumber = 999;    // 三位编号的上限；再多拒绝

// 下一个编号：文件夹里 korvi_copy?*.mdb（不论是不是文件）扩展名前三个字符的最大数加一（不论名字部分）；没有时 1
int next_copy_number(const QString& folder);
// 服务器清单里 xk+软件编号+NNN+.arj 的最大编号加一；没有时 1
int next_archive_number(const QStringList& names);

// 做一个复制文件，返回它的路径；没做成（已显示原因）给空
QString copy_spdj(const std::vector<CopyLine>& lines, const QString& namePart);
// 把各行写进复制文件；成功显示“商品与单据信息复制成功！”。失败时回滚、显示消息并返回 false
bool fill_spdj_copy(const QString& path, const std::vector<CopyLine>& lines);
// 打包上传一个复制文件；成功后删掉本地的三个文件
void send_spdj_copy(const QString& path);
