#pragma once
// 网站的商品目录：程序文件夹里的 zx+软件编号+.mdb（模板 zx.mdb），写商品类别树与未删除的商品，
// 传到 FTP 服务器（同名文件被替换），然后删掉本地文件。菜单“更新网站”调用 send_wzsj。
#include <QString>

void send_wzsj();
// 1 写好并提交，0 失败（已回滚并显示消息）
int fill_wzsj(const QString& path);
