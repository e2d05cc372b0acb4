-- 单据打印设置：进货单、批发单、转仓单各一张表（每个打印项目一行），页脚 [页脚打印设置]（每行一条，"√" 表示打印该项）。
-- 新库每张单据带一个 "序号" 项目，页脚带两行。

CREATE TABLE [进货单打印设置] (
  [打印方式] TEXT COLLATE NOCASE,
  [单据名称] TEXT COLLATE NOCASE,
  [项目] TEXT COLLATE NOCASE,
  [行打打印名称] TEXT COLLATE NOCASE,
  [行打宽度] REAL,
  [行打对齐] INTEGER,
  [行打打印] INTEGER,
  [行打顺序] INTEGER,
  [行打分隔线] INTEGER,
  [页打打印名称] TEXT COLLATE NOCASE,
  [页打宽度] REAL,
  [页打对齐] INTEGER,
  [页打打印] INTEGER,
  [页打顺序] INTEGER
);
INSERT INTO [进货单打印设置] ([项目], [行打打印名称], [行打宽度], [行打对齐], [行打打印], [行打顺序], [行打分隔线], [页打打印名称], [页打宽度], [页打对齐], [页打打印], [页打顺序], [打印方式], [单据名称])
VALUES ('序号', '序号', 6, 0, 1, 23, 1, '序号', 3, 0, 1, 23, '页打', '进 货 单');

CREATE TABLE [批发单打印设置] (
  [打印方式] TEXT COLLATE NOCASE,
  [单据名称] TEXT COLLATE NOCASE,
  [项目] TEXT COLLATE NOCASE,
  [行打打印名称] TEXT COLLATE NOCASE,
  [行打宽度] REAL,
  [行打对齐] INTEGER,
  [行打打印] INTEGER,
  [行打顺序] INTEGER,
  [行打分隔线] INTEGER,
  [页打打印名称] TEXT COLLATE NOCASE,
  [页打宽度] REAL,
  [页打对齐] INTEGER,
  [页打打印] INTEGER,
  [页打顺序] INTEGER
);
INSERT INTO [批发单打印设置] ([项目], [行打打印名称], [行打宽度], [行打对齐], [行打打印], [行打顺序], [行打分隔线], [页打打印名称], [页打宽度], [页打对齐], [页打打印], [页打顺序], [打印方式], [单据名称])
VALUES ('序号', '序号', 6, 0, 1, 23, 1, '序号', 3, 0, 1, 23, '页打', '批 发 单');

CREATE TABLE [转仓单打印设置] (
  [打印方式] TEXT COLLATE NOCASE,
  [单据名称] TEXT COLLATE NOCASE,
  [项目] TEXT COLLATE NOCASE,
  [行打打印名称] TEXT COLLATE NOCASE,
  [行打宽度] REAL,
  [行打对齐] INTEGER,
  [行打打印] INTEGER,
  [行打顺序] INTEGER,
  [行打分隔线] INTEGER,
  [页打打印名称] TEXT COLLATE NOCASE,
  [页打宽度] REAL,
  [页打对齐] INTEGER,
  [页打打印] INTEGER,
  [页打顺序] INTEGER
);
INSERT INTO [转仓单打印设置] ([项目], [行打打印名称], [行打宽度], [行打对齐], [行打打印], [行打顺序], [行打分隔线], [页打打印名称], [页打宽度], [页打对齐], [页打打印], [页打顺序], [打印方式], [单据名称])
VALUES ('序号', '序号', 6, 0, 1, 23, 1, '序号', 3, 0, 1, 23, '页打', '转 仓 单');

CREATE TABLE [页脚打印设置] (
  [行] INTEGER,
  [地址] TEXT COLLATE NOCASE,
  [电话] TEXT COLLATE NOCASE,
  [手机] TEXT COLLATE NOCASE,
  [传真] TEXT COLLATE NOCASE,
  [联系人] TEXT COLLATE NOCASE,
  [开户行] TEXT COLLATE NOCASE,
  [帐号] TEXT COLLATE NOCASE,
  [税号] TEXT COLLATE NOCASE,
  [http] TEXT COLLATE NOCASE,
  [e_mail] TEXT COLLATE NOCASE
);
INSERT INTO [页脚打印设置] ([行], [地址], [电话], [传真]) VALUES (1, '√', '√', '√');
INSERT INTO [页脚打印设置] ([行], [开户行], [帐号], [税号]) VALUES (2, '√', '√', '√');
