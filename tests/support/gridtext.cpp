/*
 * Reads grid text into string lists so a test can compare a whole row or column at once.
 */
#include "support/gridtext.h"

QStringList cells(const platform::FlexGrid* g, int r, int from, int n)
{
    QStringList out;
    // With from 2 and n 3 this reads columns 2, 3 and 4.
    for (int c = from; c < (n < 0 ? g->cols() : from + n); ++c) out << g->textMatrix(r, c);
    return out;
}

QStringList column(const platform::FlexGrid* g, int c, int from)
{
    QStringList out;
    for (int r = from; r < g->rows(); ++r) out << g->textMatrix(r, c);
    return out;
}
