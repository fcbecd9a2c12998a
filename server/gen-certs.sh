#!/usr/bin/env bash
# gen-certs.sh OUTDIR: a local CA and the certificates the stand-in server can present.
#   ca.pem/ca.key               our CA (clients trust it via --ca)
#   server.pem/.key             signed by our CA, for 127.0.0.1 and localhost, 10 years
#   untrusted.pem/.key          signed by other-ca.pem (a CA no client trusts)
#   wronghost.pem/.key          signed by our CA, but only for other.example
#   expired.pem/.key            signed by our CA, validity entirely in the past
# Re-running is a no-op once every file exists.
set -euo pipefail

OUT=${1:?usage: gen-certs.sh OUTDIR}
FILES=(ca.pem ca.key other-ca.pem server.pem server.key untrusted.pem untrusted.key
       wronghost.pem wronghost.key expired.pem expired.key)

have_all() {
  for f in "${FILES[@]}"; do [ -s "$OUT/$f" ] || return 1; done
}
have_all && exit 0

mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

SUBJ_PREFIX="/O=Zuvo Development"

make_ca() { # name cn
  openssl req -x509 -newkey rsa:2048 -nodes -sha256 -days 3650 \
    -subj "$SUBJ_PREFIX/CN=$2" -keyout "$1.key" -out "$1.pem" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
    2>/dev/null
}

make_csr() { # name cn
  openssl req -new -newkey rsa:2048 -nodes -sha256 -subj "$SUBJ_PREFIX/CN=$2" \
    -keyout "$1.key" -out "$1.csr" 2>/dev/null
}

ext_file() { # name san
  cat >"$1.ext" <<EOF
basicConstraints=CA:FALSE
keyUsage=critical,digitalSignature,keyEncipherment
extendedKeyUsage=serverAuth
subjectAltName=$2
EOF
}

sign() { # name ca san
  ext_file "$1" "$3"
  openssl x509 -req -sha256 -days 3650 -in "$1.csr" -CA "$2.pem" -CAkey "$2.key" \
    -CAcreateserial -extfile "$1.ext" -out "$1.pem" 2>/dev/null
}

make_ca ca "Zuvo Development CA"
make_ca other-ca "Some Other CA"

make_csr server localhost
sign server ca "IP:127.0.0.1,DNS:localhost"

make_csr untrusted localhost
sign untrusted other-ca "IP:127.0.0.1,DNS:localhost"

make_csr wronghost other.example
sign wronghost ca "DNS:other.example"

# x509 -req of OpenSSL 3.0 cannot back-date, so the expired one goes through `openssl ca`.
make_csr expired localhost
ext_file expired "IP:127.0.0.1,DNS:localhost"
mkdir -p cadb && : >cadb/index.txt && echo 1000 >cadb/serial
cat >ca.cnf <<EOF
[ ca ]
default_ca = dev
[ dev ]
dir = $WORK/cadb
database = \$dir/index.txt
serial = \$dir/serial
new_certs_dir = \$dir
default_md = sha256
policy = anything
unique_subject = no
[ anything ]
commonName = supplied
organizationName = optional
EOF
openssl ca -batch -config ca.cnf -cert ca.pem -keyfile ca.key -in expired.csr -out expired.pem \
  -startdate 20200101000000Z -enddate 20210101000000Z -extfile expired.ext -notext 2>/dev/null

# Fail loudly if a certificate does not have the fault it is meant to have.
openssl verify -CAfile ca.pem server.pem >/dev/null
! openssl verify -CAfile ca.pem untrusted.pem >/dev/null 2>&1
expired_check=$(openssl verify -CAfile ca.pem expired.pem 2>&1 || true)
grep -q "certificate has expired" <<<"$expired_check"
! openssl verify -CAfile ca.pem -verify_ip 127.0.0.1 wronghost.pem >/dev/null 2>&1

chmod 600 ./*.key
cp "${FILES[@]}" "$OUT/"
echo "certificates written to $OUT"
