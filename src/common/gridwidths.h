#pragma once
// 记忆的表格列宽：[表格列宽] 按（窗体名称、表格名称、说明1、说明2）存一套列宽（缇），
// 列从 0 数。空的说明不作条件：载入时取该窗口该表格任何说明的行，保存时删掉它们。
// 各台电脑共用，最后保存的为准。
#include <QString>

namespace platform { class FlexGrid; }

// 把记忆的列宽放到表格上：记忆的比列多时多出的不管，少时后面的列保持原宽；Null 宽度为 0（隐藏）
void load_msf_width(platform::FlexGrid* msf, const QString& form, const QString& grid,
                    const QString& sm1 = {}, const QString& sm2 = {});
// 用表格现在的列宽换掉记忆的列宽（一个事务：失败时原来的记忆不变）
void save_msf_width(platform::FlexGrid* msf, const QString& form, const QString& grid,
                    const QString& sm1 = {}, const QString& sm2 = {});
// 表头已建好（第 0 行第 0 列有文字）时把表格缩成只剩表头行并返回 1，否则返回 0；当前格移到 (0,0)
int check_msf_init(platform::FlexGrid* msf);
// 忘掉所有窗口的列宽，成功时提示“操作成功!”
void del_msf_width();
