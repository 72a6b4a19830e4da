#pragma once

#include <cstdint>

// The message ids of the quote/login gateway, in both directions. Senders and
// handlers anywhere in the program use these names.
enum QuoteOpcode : uint16_t {
    CMD_NEWS_PUSH = 1000,
    CMD_SERVER_TIPS = 1001,
    CMD_SERVER_EVENT = 2001,
    CMD_KLINE_QUOTE = 10002,
    CMD_ADVANCED_QUOTE = 10003,
    CMD_KLINE_PUSH = 10004,
    CMD_QUOTE_SNAPSHOT = 10005,
    CMD_HISTORY_FILE = 10006,
    CMD_KLINE_LIST = 10007,
    CMD_SYMBOL_UPDATE = 10008,
    CMD_SORT_LIST_RESULT = 10009,
    CMD_SORT_ID_LIST = 10010,
    CMD_DAY_LINE = 10011,
    CMD_SORT_TYPE_LIST = 10012,
    CMD_CHANGE_KLINE = 10013,
    CMD_WARN = 10017,
    CMD_SHORT_QUOTE_SUBSCRIBE = 10020,
    CMD_SHORT_QUOTE_PUSH = 10021,
    CMD_QUOTE_SUBSCRIBE = 10100,
    CMD_SESSION_INFO = 12000,
    CMD_SESSION_EVENTS = 12001,
    CMD_GATEWAY_LOGIN = 21100,
    CMD_GATEWAY_NOOP = 21102,
    CMD_SAVE_SETTING_NOTICE = 21104,
    CMD_LANDING = 21105,
    CMD_USER_NEWS = 21107,
    CMD_DISCONNECT = 21110,
    CMD_USER_INFO_SAVE = 40002,
    CMD_USER_INFO = 40004,
    CMD_BIND_ACCOUNT = 40007,
    CMD_BIND_VERIFY_CODE = 40008,
    CMD_USER_MESSAGES = 40009,
    CMD_USER_MESSAGE_READ = 40010,
    CMD_USER_MESSAGE_DELETE = 40011,
    CMD_PASSWORD_RESET_NOTICE = 41001,
    // The link's state changes, queued by the network core under this tag.
    CMD_QUOTE_SOCKET_EVENT = 60002,
};

// States of a gateway link, carried by its status messages.
enum GatewayLinkStatus : uint16_t {
    LINK_CONNECTED = 1,
    LINK_KEY_RECEIVED = 2,
    LINK_LOGIN_ACCEPTED = 3,
    LINK_CLOSED = 4,
    LINK_CONNECT_TIMEOUT = 5,
};
