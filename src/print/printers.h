/*
 * Declares the helper that fills a combo box with printer names.
 */
#pragma once
// 打印机列表：装好的每台打印机的设备名，选中缺省打印机（没有时不选）。
class QComboBox;

void fill_printers(QComboBox* box);
