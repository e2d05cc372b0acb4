#pragma once
// 单据的打印设置（系统数据库）：进货单、批发单、转仓单各一张表，每个打印项目一行，
// 有行打与页打两套设置；页脚 [页脚打印设置] 每行一条页脚，打“√”的公司资料项目要打。
// 启动时载入一次，之后只读。
#include "platform/dao/money.h"
#include <QStringList>
#include <vector>

struct DyszItem {
    QString xm;         // 项目
    QString dymc;       // 打印名称
    dao::Money kd;      // 宽度
    int dq = 0;         // 对齐
    int dy = 0;         // 打印：1 打印
    int sx = 0;         // 顺序
};

struct Dysz {
    QString dyfs;                   // 打印方式（行打顺序第一行的）
    QString djmc;                   // 单据名称（同上）
    int hdfgx = 0;                  // 行打分隔线（行打顺序最后一行的）
    std::vector<DyszItem> hd;       // 行打：按行打顺序
    std::vector<DyszItem> yd;       // 页打：按页打顺序
};

extern Dysz g_jhd_dysz;             // 进货单
extern Dysz g_pfd_dysz;             // 批发单
extern Dysz g_zcd_dysz;             // 转仓单
// 页脚：每行一条，由打“√”的项目的占位符依次连成，如 "[电话][传真]"；没有打勾的行为空
extern QStringList g_yj_dysz;

// 按数据过程的错误约定提示并返回是否成功；失败时留下已读的部分。空表读成空的设置。
bool load_jhd_dysz();
bool load_pfd_dysz();
bool load_zcd_dysz();
bool load_yj_dysz();
