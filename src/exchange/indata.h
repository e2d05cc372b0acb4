#pragma once
// 接收前台数据（frmindata）不用窗口的部分：按序号排好的前台数据文件表，逐个导入，最后重新载入缓存的列表。
#include <QString>
#include <QStringList>

namespace indata {

constexpr int kListBound = 1000;        // 一次至多这么多个文件，多了整个接收不做

using Loader = int (*)(const QString& path);

// 名字第 6 到 8 个字符组成的序号；那里不是数字时按开头的数字，没有时 0
int sequenceOf(const QString& name);
// 按序号从小到大排（序号相同的按原来的次序）；超过 kListBound 个时抛错（下标越界）
QStringList bySequence(QStringList names);
// 文件夹里 "qv" + 软件编号 + "*.mdb" 的文件（完整路径），按序号排好
QStringList localFiles(const QString& folder, const QString& rjbh);
// 前台有库存用 load_qtsj_stock，否则 load_qtsj_nostock
Loader loaderFor(int qtkc);
// 逐个导入；某个导入返回 1 时不再导入后面的
void importAll(const QStringList& paths, Loader load);
// 服务器上列出的压缩包（names）按序号逐个：取到程序文件夹，解出同名的 .mdb（核对过才打开），导入；
// 导入提交了或是重复的，才删掉服务器上与本地的压缩包，出错的留着。解不开的压缩包留着，问是否接着收
// 后面的。某个导入或这个问题说不再往下时返回 true；取不到或删不掉时停下，返回 false（已报告），不重新载入列表
bool importArchives(const QStringList& names, Loader load);
// 收完之后重新载入设置与缓存的列表
void reloadLists();

} // namespace indata
