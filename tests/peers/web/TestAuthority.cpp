#include "peers/web/TestAuthority.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace peers {

namespace {

EVP_PKEY* makeKey() { return EVP_EC_gen("P-256"); }

bool addExtension(X509* certificate, X509* issuer, int nid, const char* value)
{
    // The context lets OpenSSL work out values: "hash" comes from the certificate's own public
    // key, "keyid" from the issuer's subject key identifier. So the key must be set before the
    // extensions are added.
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (extension == nullptr)
        return false;
    // X509_add_ext stores a copy, so the extension is freed whether or not it was added.
    bool added = X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

// A certificate for `key` named `commonName`, signed by `issuerKey`; the
// issuer is the certificate itself when `issuer` is null.
X509* makeCertificate(EVP_PKEY* key, const char* commonName, long serial, X509* issuer, EVP_PKEY* issuerKey)
{
    X509* certificate = X509_new();
    if (certificate == nullptr)
        return nullptr;
    // The field counts from zero: 2 means X.509 v3, which extensions require.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial);
    // Valid from an hour ago until a day ahead, 25 hours in all; a process that runs longer needs
    // a new authority.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Quorvan tests"),
                               -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1,
                               -1, 0);
    X509* signer = issuer != nullptr ? issuer : certificate;
    // Copies the signer's subject, so for a self-signed certificate the name entries must be
    // complete by now.
    X509_set_issuer_name(certificate, X509_get_subject_name(signer));

    bool ok = issuer == nullptr
                  ? addExtension(certificate, signer, NID_basic_constraints, "critical,CA:TRUE") &&
                        addExtension(certificate, signer, NID_key_usage, "critical,keyCertSign,cRLSign") &&
                        addExtension(certificate, signer, NID_subject_key_identifier, "hash")
                  : addExtension(certificate, signer, NID_basic_constraints, "critical,CA:FALSE") &&
                        addExtension(certificate, signer, NID_key_usage, "critical,digitalSignature") &&
                        addExtension(certificate, signer, NID_ext_key_usage, "serverAuth") &&
                        addExtension(certificate, signer, NID_subject_alt_name, "IP:127.0.0.1") &&
                        addExtension(certificate, signer, NID_authority_key_identifier, "keyid");
    // Signing comes last because the signature covers every field set above.
    if (!ok || X509_sign(certificate, issuerKey, EVP_sha256()) == 0) {
        X509_free(certificate);
        return nullptr;
    }
    return certificate;
}

}  // namespace

TestAuthority::TestAuthority()
{
    m_authorityKey = makeKey();
    m_serverKey = makeKey();
    if (m_authorityKey == nullptr || m_serverKey == nullptr)
        return;
    m_authorityCertificate = makeCertificate(m_authorityKey, "Quorvan test authority", 1, nullptr, m_authorityKey);
    if (m_authorityCertificate != nullptr)
        m_serverCertificate = makeCertificate(m_serverKey, "127.0.0.1", 2, m_authorityCertificate, m_authorityKey);
}

TestAuthority::~TestAuthority()
{
    X509_free(m_serverCertificate);
    X509_free(m_authorityCertificate);
    EVP_PKEY_free(m_serverKey);
    EVP_PKEY_free(m_authorityKey);
}

std::string TestAuthority::authorityPem() const
{
    std::string pem;
    BIO* memory = BIO_new(BIO_s_mem());
    if (memory != nullptr && m_authorityCertificate != nullptr && PEM_write_bio_X509(memory, m_authorityCertificate)) {
        char* bytes = nullptr;
        // The bytes belong to the BIO and have no terminating null, so they are copied by length
        // before it is freed.
        long length = BIO_get_mem_data(memory, &bytes);
        pem.assign(bytes, size_t(length));
    }
    BIO_free(memory);
    return pem;
}

}  // namespace peers
