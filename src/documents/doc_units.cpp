/*
 * Converts quantities in three units: with factors 10 and 5, the quantities 1, 2, 3 total 171, or
 * become 1 and 17 in mode 2.
 */
#include "documents/doc_units.h"

using dao::Money;

Money total_sl(Money f1, Money f2, Money c1, Money c2, Money c3)
{
    return c1 + c2 * f1 + c3 * f1 * f2;
}

ShownQty fold_sl(int mode, Money f1, Money f2, Money c1, Money c2, Money c3)
{
    switch (mode) {
    case 1: return {total_sl(f1, f2, c1, c2, c3), Money(), Money()};
    case 2: return {c1, c2 + c3 * f2, Money()};
    default: return {c1, c2, c3};
    }
}
