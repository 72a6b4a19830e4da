/*
 * Fills a demo order report from a message, field by field in wire order.
 */
#include "Classes/NetModule/DemoOrderReport.h"

#include "netcore/MsgPacket.h"

bool DemoOrderReport::read(MsgPacket& message)
{
    message.readString(orderId).readString(clientOrderId).readString(code).readString(exchange);
    message.readDouble(price).readInt64(hands).readUInt8(orderKind).readUInt8(side);
    message.readInt64(valueA).readInt64(valueB).readInt64(orderTime).readInt64(valueC).readInt64(valueD);
    message.readDouble(price2).readUInt8(status).readDouble(price3).readInt64(closeTime).readDouble(profit);
    message.readUInt16(errorCode).readDouble(stopLoss).readDouble(takeProfit).readDouble(valueE);
    // Checked once, after all the reads: on false some fields may hold no wire data, so the caller
    // has to discard the report.
    return !message.readFailed();
}
