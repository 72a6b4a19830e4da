/*
 * Pool packets are taken in bulk, filled one after another by a batch and queued in runs, all
 * under the sink's one mutex. The batch locks it on construction, and its destructor body returns
 * unused packets and queues the rest before the lock member lets go. So attach and muteData wait
 * for a running batch to end.
 */
#include "netcore/PacketSink.h"

PacketSink::Batch::Batch(PacketSink& sink, size_t expected)
    : m_sink(sink),
      m_lock(sink.m_mutex),
      m_manager(sink.m_manager),
      m_spare(sink.m_spare),
      m_expected(expected)
{
}

PacketSink::Batch::~Batch()
{
    if (m_manager == nullptr)
        return;
    // Packets taken for the batch and not used go back to the pool.
    if (m_nextSpare < m_spareEnd)
        m_manager->freePackets(m_spare.data() + m_nextSpare, int(m_spareEnd - m_nextSpare));
    queuePushed();
}

void PacketSink::Batch::queuePushed()
{
    if (m_nextSpare > 0)
        m_manager->pushRecvPackets(m_spare.data(), int(m_nextSpare));
    m_queued += m_nextSpare;
    m_nextSpare = 0;
}

void PacketSink::Batch::takeSpares()
{
    queuePushed();
    // A batch made for 10 takes 10 at first; an eleventh push queues those and takes one packet,
    // as does each later one.
    const size_t count = m_expected > m_queued ? m_expected - m_queued : 1;
    if (m_spare.size() < count)
        m_spare.resize(count);
    m_manager->getFreePackets(m_spare.data(), int(count));
    m_spareEnd = count;
}

void PacketSink::Batch::pushStatus(uint16_t tag, uint16_t status, const std::string* address)
{
    if (m_manager == nullptr)
        return;
    // Low byte first: tag 60000 is 0xEA60 and gives the bytes 0x60, 0xEA.
    const uint8_t command[2] = {uint8_t(tag & 0xFF), uint8_t(tag >> 8)};
    MsgPacket* packet = freePacket();
    packet->parseCmd16(command, sizeof command);
    packet->writeUInt16(status);
    if (address != nullptr)
        packet->writeString(*address);
    packet->setSourceId(tag);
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
    // The mutex is not recursive, so a thread that holds a Batch on this sink must push through
    // that batch instead.
    Batch(*this, 1).pushStatus(tag, status, address);
}
