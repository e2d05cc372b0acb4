-- 打印格式文件表：每种打印业务的模板文件（相对程序文件夹），九行缺省。

CREATE TABLE [打印格式文件表] (
  [名称] TEXT COLLATE NOCASE,
  [文件名] TEXT COLLATE NOCASE
);
INSERT INTO [打印格式文件表] ([名称], [文件名]) VALUES ('批发单', '打印格式_批发单_01.fr3');
INSERT INTO [打印格式文件表] ([名称], [文件名]) VALUES ('零售单', '打印格式_零售小票_58mm_01.fr3');
INSERT INTO [打印格式文件表] ([名称], [文件名]) VALUES ('进货单', '打印格式_进货单_01.fr3');
INSERT INTO [打印格式文件表] ([名称], [文件名]) VALUES ('转仓单', '打印格式_转仓单_01.fr3');
INSERT INTO [打印格式文件表] ([名称], [文件名]) VALUES ('标价签', '打印格式_标价签_12个双列_条形码_01.fr3');
INSERT INTO [打印格式文件表] ([名称], [文件名]) VALUES ('出金单', '打印格式_出金小票_01.fr3');
INSERT INTO [打印格式文件表] ([名称], [文件名]) VALUES ('入金单', '打印格式_入金小票_01.fr3');
INSERT INTO [打印格式文件表] ([名称], [文件名]) VALUES ('零售报表', '打印格式_零售报表_小票_01.fr3');
INSERT INTO [打印格式文件表] ([名称], [文件名]) VALUES ('查询报表', '打印格式_查询报表_01.fr3');
