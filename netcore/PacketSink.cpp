#include "netcore/PacketSink.h"

void PacketSink::attach(PacketMgrBase<MsgPacket>* manager)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_manager = manager;
}

void PacketSink::muteData(bool muted)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dataMuted = muted;
}

void PacketSink::pushStatus(uint16_t tag, uint16_t status, const std::string* address)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_manager == nullptr)
        return;
    const uint8_t command[2] = {uint8_t(tag & 0xFF), uint8_t(tag >> 8)};
    MsgPacket* packet = m_manager->getFreePacket();
    packet->parseCmd16(command, sizeof command);
    packet->writeUInt16(status);
    if (address != nullptr)
        packet->writeString(*address);
    packet->setSourceId(tag);
    m_manager->pushRecvPacket(packet);
}

bool PacketSink::pushData(const uint8_t* body, uint32_t size, uint64_t sourceId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_manager == nullptr)
        return false;
    if (m_dataMuted)
        return true;
    MsgPacket* packet = m_manager->getFreePacket();
    if (!packet->parseCmd16(body, size)) {
        m_manager->freePacket(packet);
        return true;
    }
    packet->setSourceId(sourceId);
    m_manager->pushRecvPacket(packet);
    return true;
}
