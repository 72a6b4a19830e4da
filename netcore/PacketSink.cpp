#include "netcore/PacketSink.h"

#include <algorithm>

PacketSink::Batch::Batch(PacketSink& sink, size_t expected)
    : m_sink(sink),
      m_lock(sink.m_mutex),
      m_manager(sink.m_manager),
      m_spare(sink.m_spare),
      m_ready(sink.m_ready),
      m_expected(expected)
{
}

PacketSink::Batch::~Batch()
{
    if (m_manager == nullptr)
        return;
    if (!m_ready.empty())
        m_manager->pushRecvPackets(m_ready.data(), int(m_ready.size()));
    m_ready.clear();
    // Packets taken for the batch and not used go back to the pool.
    for (MsgPacket* packet : m_spare)
        m_manager->freePacket(packet);
    m_spare.clear();
}

MsgPacket* PacketSink::Batch::freePacket()
{
    if (m_spare.empty()) {
        size_t count = m_expected > m_ready.size() ? m_expected - m_ready.size() : 1;
        m_spare.resize(count);
        m_manager->getFreePackets(m_spare.data(), int(count));
        // Handed out from the back: reversed, the oldest comes first.
        std::reverse(m_spare.begin(), m_spare.end());
    }
    MsgPacket* packet = m_spare.back();
    m_spare.pop_back();
    return packet;
}

void PacketSink::Batch::pushStatus(uint16_t tag, uint16_t status, const std::string* address)
{
    if (m_manager == nullptr)
        return;
    const uint8_t command[2] = {uint8_t(tag & 0xFF), uint8_t(tag >> 8)};
    MsgPacket* packet = freePacket();
    packet->parseCmd16(command, sizeof command);
    packet->writeUInt16(status);
    if (address != nullptr)
        packet->writeString(*address);
    packet->setSourceId(tag);
    m_ready.push_back(packet);
}

bool PacketSink::Batch::pushData(const uint8_t* body, uint32_t size, uint64_t sourceId)
{
    if (m_manager == nullptr)
        return false;
    if (m_sink.m_dataMuted)
        return true;
    MsgPacket* packet = freePacket();
    if (!packet->parseCmd16(body, size)) {
        m_spare.push_back(packet);
        return true;
    }
    packet->setSourceId(sourceId);
    m_ready.push_back(packet);
    return true;
}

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
    Batch(*this, 1).pushStatus(tag, status, address);
}

bool PacketSink::pushData(const uint8_t* body, uint32_t size, uint64_t sourceId)
{
    return Batch(*this, 1).pushData(body, size, sourceId);
}
