#pragma once

#include <string>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace peers {

// A throw-away certificate authority made in memory: its own key and
// self-signed certificate, and one server certificate that it signs for the
// address 127.0.0.1 only (no host names), valid for a day. Nothing here is a
// real authority's key; everything dies with the object.
class TestAuthority {
public:
    TestAuthority();
    ~TestAuthority();
    TestAuthority(const TestAuthority&) = delete;
    TestAuthority& operator=(const TestAuthority&) = delete;

    bool isValid() const { return m_serverCertificate != nullptr; }

    // The authority's certificate in PEM form, for clients that trust it.
    std::string authorityPem() const;

    // Owned by this object.
    X509* serverCertificate() const { return m_serverCertificate; }
    EVP_PKEY* serverKey() const { return m_serverKey; }

private:
    EVP_PKEY* m_authorityKey = nullptr;
    X509* m_authorityCertificate = nullptr;
    EVP_PKEY* m_serverKey = nullptr;
    X509* m_serverCertificate = nullptr;
};

}  // namespace peers
