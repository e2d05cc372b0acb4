-- korvi_use.use：使用标记文件的模板，放在程序文件夹。设置窗口把它复制成 korvi_use.mdb，
-- 再把后台单据用到的商品、客户、供应商、业务员代码加到 [使用] 里，带给前台。

CREATE TABLE [使用] (
  [名称] TEXT COLLATE NOCASE,
  [项目] TEXT COLLATE NOCASE
);
