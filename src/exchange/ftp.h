#pragma once
// FTP 客户端（libcurl）：至多一个到 [后台系统设置] 所指服务器的连接，被动方式、二进制传送，
// 始终在用户登录后的文件夹里。服务器、端口、用户、密码每次连接时从 g_ftp_fwq/g_ftp_dk/g_ftp_yh/g_ftp_mm 读。
// 密码只交给 libcurl，不记录、不显示。失败都经 show_ftp_err 报告并断开连接。
#include <QString>
#include <QStringList>

extern bool g_ftp_ylj;           // 已连接：从一次成功的连接到下一次连接开始或一次错误报告
extern QStringList g_ftp_ml;     // 上次列出的名字，按服务器给的次序

constexpr int kFtpListBound = 1000;   // 一次列出的名字最多这么多，多了拒绝

// 连接（换掉原来的连接）；pattern 不空时接着列出匹配的名字（* 任意一串字符，? 一个字符）。
// 给了 failedLead 时连不上的报告以这句话开头（见 show_ftp_err）
void open_ftp(const QString& pattern, const QString& failedLead = {});
// 列出登录文件夹里匹配 pattern 的名字到 g_ftp_ml；只由 open_ftp 调用
void get_ftp_list(const QString& pattern);
// 重新连接后把本地文件以它自己的名字传上去：1 成功，0 失败（已报告）或未连接。
// 先传成“名字.part”，完整了才在服务器上改名；失败时删掉临时文件，服务器上原来的同名文件不动
int put_ftp_file(const QString& localPath);
// 把服务器上的文件取到程序文件夹里同名的文件（先写临时文件，完整了才换上）：1 成功，0 失败
int get_ftp_file(const QString& name);
// 删掉服务器上的文件；参数是文件名或以它结尾的路径：1 成功，0 失败
int del_ftp_file(const QString& name);
// 报告错误并断开：服务器回了错误答复时先显示它的答复，然后显示操作名、错误号与连接失败的说明。
// 给了 lead 时只一个框：lead 在前，服务器的答复（有时）、操作名、错误号与说明跟在后面
void show_ftp_err(int code, const QString& operation, const QString& lead = {});
