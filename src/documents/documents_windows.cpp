/*
 * Registers three document windows as single instances and opens each of them on a given document
 * number. Registration has to come first, since the show functions ask for a window by its
 * registered name.
 */
#include "documents/documents_windows.h"
#include "documents/frmjh.h"
#include "documents/frmpf.h"
#include "documents/frmzcd.h"
#include "platform/window/registry.h"

void register_documents_windows()
{
    platform::registerWindow<frmjh>(QStringLiteral("frmjh"), platform::Instancing::Single);
    platform::registerWindow<frmpf>(QStringLiteral("frmpf"), platform::Instancing::Single);
    platform::registerWindow<frmzcd>(QStringLiteral("frmzcd"), platform::Instancing::Single);
}

void show_pfd(long pfdbh, const QString& gh)
{
    // The cast in the callback is unchecked, so this name must be the one under which frmpf was
    // registered.
    platform::openWindow(QStringLiteral("frmpf"), platform::Raise::Yes, [pfdbh, gh](QWidget* w) {
        auto* f = static_cast<frmpf*>(w);
        // An empty gh leaves the staff number that the window already has.
        if (!gh.isEmpty()) f->txtdqgh->setText(gh);
        f->lbmain->setText(QStringLiteral("商品批发单"));
        f->msf_load(pfdbh);
        f->lock_all();
    });
}

void show_jhd(long jhdbh, const QString& gh)
{
    platform::openWindow(QStringLiteral("frmjh"), platform::Raise::Yes, [jhdbh, gh](QWidget* w) {
        auto* f = static_cast<frmjh*>(w);
        if (!gh.isEmpty()) f->txtdqgh->setText(gh);
        f->lbmain->setText(QStringLiteral("商品进货单"));
        f->msf_load(jhdbh);
        f->lock_all();
    });
}

void show_zcd(long zcdbh)
{
    platform::openWindow(QStringLiteral("frmzcd"), platform::Raise::Yes,
                         [zcdbh](QWidget* w) { static_cast<frmzcd*>(w)->msf_load(zcdbh); });
}
