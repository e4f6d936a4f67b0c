/*
 * Defines the application's server and posts each client notification to a Qt window as an event.
 */
#include "net/Server.h"

#include <QCoreApplication>

CServer theServer;

void CQtServerEdition::Notify(QObject* window, ClientNotice notice, CClient* client)
{
    // Qt's event queue owns and deletes the posted event; a null window gets nothing.
    if (window != nullptr)
        QCoreApplication::postEvent(window, new CClientNotifyEvent(static_cast<QEvent::Type>(notice), client));
}
