#pragma once

// The time of day that the order filters' date picker shows and sets, and
// the flag that the order filter view raises and every chosen date clears.
// One per program, made on first use. Main thread only.
class OrderFilterData {
public:
    static OrderFilterData* getInstance();

    virtual ~OrderFilterData() = default;
    virtual int getHour() const { return m_hour; }
    virtual void setHour(int hour) { m_hour = hour; }
    virtual int getMinute() const { return m_minute; }
    virtual void setMinute(int minute) { m_minute = minute; }
    virtual bool getFlag() const { return m_flag; }
    virtual void setFlag(bool flag) { m_flag = flag; }

private:
    OrderFilterData() = default;

    int m_hour = 0;
    int m_minute = 0;
    bool m_flag = false;
};
