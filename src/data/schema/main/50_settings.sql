-- 设置：前台的 [系统设置]、后台的 [后台系统设置]、单据编号 [后台编号表]。各只有一行，新库带上起始值。

CREATE TABLE [系统设置] (
  [单价小数点] TEXT COLLATE NOCASE,
  [成本核算] INTEGER,
  [零售更改单价] INTEGER DEFAULT 0,
  [条码称识别码] TEXT COLLATE NOCASE DEFAULT '0',
  [条码称编号位数] INTEGER DEFAULT 6,
  [条码称金额位数] INTEGER DEFAULT 5,
  [条码称取值] INTEGER DEFAULT 0,
  [数据传送方式] INTEGER DEFAULT 1,
  [ftp服务器] TEXT COLLATE NOCASE DEFAULT '',
  [ftp用户] TEXT COLLATE NOCASE DEFAULT '',
  [ftp密码] TEXT COLLATE NOCASE DEFAULT '',
  [ftp端口] INTEGER,
  [软件编号] TEXT COLLATE NOCASE
);
INSERT INTO [系统设置] ([单价小数点], [成本核算]) VALUES ('0.00', 1);

CREATE TABLE [后台系统设置] (
  [软件编号] TEXT COLLATE NOCASE,
  [数据传送方式] INTEGER DEFAULT 1,
  [ftp服务器] TEXT COLLATE NOCASE DEFAULT '',
  [ftp用户] TEXT COLLATE NOCASE DEFAULT '',
  [ftp密码] TEXT COLLATE NOCASE DEFAULT '',
  [ftp端口] INTEGER
);
INSERT INTO [后台系统设置] ([软件编号], [数据传送方式], [ftp端口]) VALUES ('000', 1, 21);

CREATE TABLE [后台编号表] (
  [新收款单编号] INTEGER,
  [新付款单编号] INTEGER,
  [新费用支出单编号] INTEGER,
  [新其它收入单编号] INTEGER,
  [新记帐凭证单编号] INTEGER
);
INSERT INTO [后台编号表] VALUES (1, 1, 1, 1, 1);
