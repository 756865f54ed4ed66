#!/usr/bin/env bash
# A private PostgreSQL server for the tests, sourced by test.sh: sc_pg_start creates a cluster in
# a temporary folder, listening on a Unix socket in that folder only, and exports its ODBC
# connection text as SC_TEST_PG_DSN; sc_pg_stop stops it and removes the folder. The server
# refuses to run as root, so under root the cluster belongs to the "postgres" user (or "nobody").
# When no server can start, SC_TEST_PG_DSN stays unset and the tests that need it say why they
# skip (SC_TEST_PG_SKIP holds the reason).
# "sc_pg_start durevole" starts the benchmarks' server instead: durable as a production server
# (fsync, synchronous_commit and full_page_writes on), with pg_stat_statements counting each
# statement's runs and plans.

sc_pg_dir=""
sc_pg_bin=""
sc_pg_owner=""

# Runs a command as the cluster's owner.
sc_pg_as_owner()
{
    if [ -n "$sc_pg_owner" ]; then
        runuser -u "$sc_pg_owner" -- "$@"
    else
        "$@"
    fi
}

sc_pg_start()
{
    local bin
    local durata="-c fsync=off -c synchronous_commit=off -c full_page_writes=off"
    local estensioni="CREATE EXTENSION IF NOT EXISTS citext"
    if [ "${1:-}" = durevole ]; then
        durata="-c fsync=on -c synchronous_commit=on -c full_page_writes=on \
            -c shared_preload_libraries=pg_stat_statements -c pg_stat_statements.track_planning=on"
        estensioni="$estensioni; CREATE EXTENSION IF NOT EXISTS pg_stat_statements"
    fi
    bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
    if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
        export SC_TEST_PG_SKIP="PostgreSQL server binaries (initdb) not found"
        return 1
    fi
    sc_pg_bin=$bin
    if [ "$(id -u)" -eq 0 ]; then
        if getent passwd postgres >/dev/null; then sc_pg_owner=postgres; else sc_pg_owner=nobody; fi
    fi
    sc_pg_dir=$(mktemp -d /tmp/sc-pgtest.XXXXXX) || return 1
    [ -n "$sc_pg_owner" ] && chown "$sc_pg_owner" "$sc_pg_dir"
    chmod 700 "$sc_pg_dir"
    # A fresh password each run: the tests check that it never shows in messages or logs.
    local pwd
    pwd="sc$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')"
    printf '%s\n' "$pwd" >"$sc_pg_dir/pwfile"
    [ -n "$sc_pg_owner" ] && chown "$sc_pg_owner" "$sc_pg_dir/pwfile"
    if ! sc_pg_as_owner "$bin/initdb" -D "$sc_pg_dir/data" -U sc_test --pwfile="$sc_pg_dir/pwfile" \
        --auth=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$sc_pg_dir/initdb.log" 2>&1 </dev/null; then
        export SC_TEST_PG_SKIP="initdb failed: $(tail -n 1 "$sc_pg_dir/initdb.log")"
        sc_pg_stop
        return 1
    fi
    rm -f "$sc_pg_dir/pwfile"
    # Unix socket only; the tests' throw-away data needs no durability.
    if ! sc_pg_as_owner "$bin/pg_ctl" -D "$sc_pg_dir/data" -l "$sc_pg_dir/server.log" -w -t 60 \
        -o "-c listen_addresses='' -c unix_socket_directories='$sc_pg_dir' -p 5432 \
            $durata -c max_connections=300" start >/dev/null 2>&1 </dev/null; then
        export SC_TEST_PG_SKIP="the PostgreSQL server did not start: $(tail -n 1 "$sc_pg_dir/server.log")"
        sc_pg_stop
        return 1
    fi
    if ! PGPASSWORD=$pwd "$bin/psql" -h "$sc_pg_dir" -p 5432 -U sc_test -d postgres -qAt \
        -c "CREATE DATABASE sc_test" </dev/null >/dev/null 2>"$sc_pg_dir/psql.log" \
        || ! PGPASSWORD=$pwd "$bin/psql" -h "$sc_pg_dir" -p 5432 -U sc_test -d sc_test -qAt \
            -c "$estensioni" </dev/null >/dev/null 2>>"$sc_pg_dir/psql.log"; then
        export SC_TEST_PG_SKIP="the test database was not created: $(tail -n 1 "$sc_pg_dir/psql.log")"
        sc_pg_stop
        return 1
    fi
    export SC_TEST_PG_DSN="Driver={PostgreSQL Unicode};Servername=$sc_pg_dir;Port=5432;Database=sc_test;UID=sc_test;PWD=$pwd"
    unset SC_TEST_PG_SKIP
    echo "PostgreSQL test server on $sc_pg_dir"
}

sc_pg_stop()
{
    [ -n "$sc_pg_dir" ] || return 0
    if [ -f "$sc_pg_dir/data/postmaster.pid" ]; then
        sc_pg_as_owner "$sc_pg_bin/pg_ctl" -D "$sc_pg_dir/data" -m immediate -w stop \
            >/dev/null 2>&1 </dev/null
    fi
    rm -rf "$sc_pg_dir"
    sc_pg_dir=""
    unset SC_TEST_PG_DSN
}
