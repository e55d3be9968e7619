#include "monitor/MyStatusItem.h"

#include "platform/DebugLog.h"

void MyStatusItem::Action()
{
    platform::DebugLog(QStringLiteral("status item: click"));
}

void MyStatusItem::DoubleClick()
{
    platform::DebugLog(QStringLiteral("status item: double click"));
}
